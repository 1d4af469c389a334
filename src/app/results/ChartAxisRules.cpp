/*
 * Axis-range and tick-spacing rules for charts, free of widgets: the positive range feeds a
 * logarithmic range, and the linear range feeds the label step.
 */
#include "app/results/ChartAxisRules.h"

#include "data/RoundDecimal.h"

#include <algorithm>
#include <cmath>

void SPositiveRange::Include(double value)
{
    // Rounding first means a tiny positive value, such as 1e-9, does not count as positive.
    if (!(RoundDecimal(value, 7) > 0.0))
        return;
    m_min = std::min(m_min, value);
    m_max = std::max(m_max, value);
}

SAxisRange LogAxisRange(const SAxisRange& shown, const SPositiveRange& positive)
{
    if (RoundDecimal(shown.m_min, 7) > 0.0)
        return shown;
    if (positive.IsEmpty())
        return {positive.m_max, positive.m_min};
    return {positive.m_min, positive.m_max};
}

SAxisRange AutomaticRange(const std::vector<double>& values)
{
    if (values.empty())
        return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    SAxisRange range{*low, *high};
    if (range.m_min == range.m_max) {
        // Example: all values 5 give 4.5 to 5.5; all values 0 give -1 to 1.
        const double margin = range.m_min == 0.0 ? 1.0 : std::fabs(range.m_min) * 0.1;
        range.m_min -= margin;
        range.m_max += margin;
    }
    return range;
}

double LabelStep(const SAxisRange& range, double length_px, double labelExtent_px)
{
    const double span = std::fabs(range.m_max - range.m_min);
    const double spacing = std::max(2.0 * labelExtent_px, 1.0);
    const double labels = std::max(1.0, std::floor(length_px / spacing));
    // Example: span 100, 500 px, label extent 40 gives spacing 80, 6 labels and raw 16.7, so the
    // step is 20.
    const double raw = span > 0.0 ? span / labels : 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        // The tolerance lets a raw value barely above a factor, from rounding error, still pick
        // that factor.
        if (factor * power >= raw * (1.0 - 1e-12))
            return factor * power;
    }
    return 10.0 * power;
}

int MinorTickCount(bool logarithmic) { return logarithmic ? 8 : 4; }
