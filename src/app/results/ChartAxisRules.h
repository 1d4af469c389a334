#pragma once

#include <vector>

// The rules of the chart axes, apart from any widget.

// The smallest and largest positive value of one coordinate of the plotted
// points: the range a logarithmic axis takes. A value counts when it is
// above 0 once rounded to 7 decimals. Without any such value the range keeps
// its starting values, min 1e10 above max 1e-4 (IsEmpty).
struct SPositiveRange {
    double m_min = 1e10;
    double m_max = 1e-4;

    void Include(double value);
    bool IsEmpty() const { return m_min > m_max; }
};

struct SAxisRange {
    double m_min = 0.0;
    double m_max = 1.0;
};

// The range of an axis that turns logarithmic: the range it shows when that
// starts above 0 (rounded to 7 decimals); otherwise the positive range of the
// points. With no positive point either, the axis spans the starting values
// of the positive range (1e-4 to 1e10) and shows no point.
SAxisRange LogAxisRange(const SAxisRange& shown, const SPositiveRange& positive);

// The automatic range of a linear axis over the values shown: their smallest
// to their largest, widened when they are all equal; 0 to 1 with none.
SAxisRange AutomaticRange(const std::vector<double>& values);

// The step between labelled ticks of a linear axis of the given range and
// length in pixels, for labels of the given extent along the axis (their
// width below the chart, their height beside it): the space between two
// labels at least one label's extent, the step 1, 2 or 5 times a power of
// ten.
double LabelStep(const SAxisRange& range, double length_px, double labelExtent_px);

// Minor ticks between labelled ticks: 4 on a linear axis; on a logarithmic
// axis the marks 2 to 9 of each decade.
int MinorTickCount(bool logarithmic);
