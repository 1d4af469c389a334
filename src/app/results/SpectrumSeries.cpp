/*
 * Prepares the spectrum window's curves, sums and axis range, and checks typed range values. The
 * window builds the series once and takes InitialRange from it. It refits Y with CurveExtent of
 * the ReferenceCurve and passes each edited cell through ApplyRangeText.
 */
#include "app/results/SpectrumSeries.h"

#include "forms/NumberForm.h"

#include <algorithm>

SpectrumSeries ComputeSpectrumSeries(const std::vector<double>& energies, const std::vector<double>& total,
                                     const std::vector<double>& background,
                                     const std::vector<double>& characteristic)
{
    SpectrumSeries s;
    const std::size_t count = std::min({energies.size(), total.size(), background.size(), characteristic.size()});
    const std::vector<double>* values[3] = {&total, &background, &characteristic};
    for (std::size_t k = 0; k < 3; ++k) {
        s.curves[k].reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double v = (*values[k])[i];
            // Values {2, -1, 3} give points at 2, 0 and 3 and a sum of 5.
            if (v >= 0.0) {
                s.curves[k].emplace_back(energies[i], v);
                s.sums[k] += v;
            } else {
                s.curves[k].emplace_back(energies[i], 0.0);
            }
        }
    }
    return s;
}

SpectrumRange CurveExtent(const std::vector<QPointF>& curve)
{
    SpectrumRange r;
    if (curve.empty())
        return r;
    // Starting from the first point rather than from 0 stops a curve that lies wholly above or
    // below 0 from stretching its range to 0.
    r.minX = r.maxX = curve.front().x();
    r.minY = r.maxY = curve.front().y();
    for (const QPointF& p : curve) {
        r.minX = std::min(r.minX, p.x());
        r.maxX = std::max(r.maxX, p.x());
        r.minY = std::min(r.minY, p.y());
        r.maxY = std::max(r.maxY, p.y());
    }
    return r;
}

SpectrumRange InitialRange(const SpectrumSeries& series)
{
    SpectrumRange r = CurveExtent(series.curves[0]);
    // first makes the Y range start from the first non-empty curve, so the 0 and 0 of an empty
    // total curve do not enter it. X then stays at 0 and 0.
    bool first = true;
    for (const auto& curve : series.curves) {
        if (curve.empty())
            continue;
        const SpectrumRange c = CurveExtent(curve);
        r.minY = first ? c.minY : std::min(r.minY, c.minY);
        r.maxY = first ? c.maxY : std::max(r.maxY, c.maxY);
        first = false;
    }
    return r;
}

int ReferenceCurve(bool totalShown, bool characteristicShown)
{
    // With the total hidden and the characteristic shown the result is 2; with both hidden it is
    // 1.
    return totalShown ? 0 : characteristicShown ? 2 : 1;
}

QString ApplyRangeText(SpectrumRange& range, int row, const QString& text, bool xLog, bool yLog,
                       const QLocale& locale)
{
    double v = 0.0;
    if (!ReadNumber(text, v, locale))
        return QStringLiteral("This is not a number");
    switch (row) {
    // Each bound is checked only against the opposite bound, so equal bounds pass. A row outside 0
    // to 3 changes nothing and returns empty.
    case 0:
        if (v > range.maxX)
            return QStringLiteral("X Min can not be greater than X Max.");
        if (xLog && v <= 0.0)
            return QStringLiteral("X Min can not be less or egal a zero.");
        range.minX = v;
        break;
    case 1:
        if (v < range.minX)
            return QStringLiteral("X Max can not be less than X Min.");
        if (xLog && v <= 0.0)
            return QStringLiteral("X Max can not be less or egal a zero.");
        range.maxX = v;
        break;
    case 2:
        if (v > range.maxY)
            return QStringLiteral("Y Min can not be greater than Y Max.");
        if (yLog && v <= 0.0)
            return QStringLiteral("Y Min can not be less or egal a zero.");
        range.minY = v;
        break;
    case 3:
        if (v < range.minY)
            return QStringLiteral("Y Max can not be less than Y Min.");
        if (yLog && v <= 0.0)
            return QStringLiteral("Y Max can not be less or egal a zero.");
        range.maxY = v;
        break;
    default: break;
    }
    return {};
}
