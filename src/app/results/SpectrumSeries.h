#pragma once

#include <QLocale>
#include <QPointF>
#include <QString>

#include <array>
#include <vector>

// What the spectrum window shows: three curves against photon energy (eV),
// 0 "Total", 1 "Background", 2 "Characteristic", one point per channel each.
// A negative value is drawn at 0 and left out of its curve's sum.
struct SpectrumSeries {
    std::array<std::vector<QPointF>, 3> curves;
    std::array<double, 3> sums{};
};

// Channels up to the shortest of the four arrays, never more.
SpectrumSeries ComputeSpectrumSeries(const std::vector<double>& energies, const std::vector<double>& total,
                                     const std::vector<double>& background,
                                     const std::vector<double>& characteristic);

// The range applied to both axes and shown as "X Min" ... "Y Max".
struct SpectrumRange {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

// Smallest and largest X and Y of a curve; 0 and 0 for an empty one.
SpectrumRange CurveExtent(const std::vector<QPointF>& curve);

// The range after construction: X from the total curve, Y over all three.
SpectrumRange InitialRange(const SpectrumSeries& series);

// The curve whose Y range a click in the check list fits: Total when shown,
// else Characteristic when shown, else Background.
int ReferenceCurve(bool totalShown, bool characteristicShown);

// The typed value of the range cell `row` (0 "X Min", 1 "X Max", 2 "Y Min",
// 3 "Y Max") checked against the range and the log switches; on success the
// range takes it and the result is empty, otherwise the result is the message
// to show and the range is unchanged.
QString ApplyRangeText(SpectrumRange& range, int row, const QString& text, bool xLog, bool yLog,
                       const QLocale& locale = QLocale());
