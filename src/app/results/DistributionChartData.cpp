/*
 * Turns one stored electron distribution into what its chart shows, and finds that distribution in
 * the stored results for a tree node. NodeDistribution picks the SDistribution1D by node type and
 * run index from the absorbed, backscattered or energy-loss result of that run.
 * DistributionChartData takes the titles and X-log switch for the type from the Types table and
 * turns each shown channel into a point, negating, rescaling and sorting as the type needs. Both
 * accept only types 1 to 22 and give an empty chart or nullptr for any other type.
 */
#include "app/results/DistributionChartData.h"

#include <algorithm>
#include <array>

namespace {

// One row of Types: the chart title, the left (Y) and bottom (X) axis titles, and whether the "X
// Axis Log" item may be used.
struct SDistributionType {
    const char* title;
    const char* left;
    const char* bottom;
    bool xLog;
};

// Types 1 to 22, in order. The lateral and radial distributions lie around
// the run point's beam; the energy-loss curves show the energy lost per
// electron and nm of depth or of x or y, and across the radius the energy
// lost in a ring per nm^2 of r dr: summed as v(r) r dr over the rings it
// gives the energy lost per electron (the energy per nm^2 of the surface
// is v(r) / 2 pi).
constexpr std::array<SDistributionType, 22> Types = {{
    {"Absorbed Electron Depth Distribution", "n(z)", "z (nm)", true},
    {"Absorbed Electron Radial Distribution", "n(r)", "r from beam (nm)", true},
    {"Absorbed Electron Lat X Distribution", "n(x)", "x from beam (nm)", false},
    {"Absorbed Electron Lat Y Distribution", "n(y)", "y from beam (nm)", false},
    {"Backscattered Electron Depth Distribution", "n(z)", "z (nm)", true},
    {"Backscattered Electron Radial Distribution", "n(r)", "r from beam (nm)", true},
    {"Backscattered Electron Lat X Distribution", "n(x)", "x from beam (nm)", false},
    {"Backscattered Electron Lat Y Distribution", "n(y)", "y from beam (nm)", false},
    {"Backscattered Electron Energy Distribution", "n(E)", "E (eV)", true},
    {"Backscattered Electron Angular Distribution", "n(0)", "0 (deg)", true},
    {"Total Energy Loss: Depth Distribution", "Energy loss (eV/nm/e-)", "z (nm)", true},
    {"Bethe Energy Loss: Depth Distribution", "Energy loss (eV/nm/e-)", "z (nm)", true},
    {"Electric Energy Loss: Depth Distribution", "Energy loss (eV/nm/e-)", "z (nm)", true},
    {"Total Energy Loss: Radial Distribution", "Energy loss per r dr (eV/nm^2/e-)", "r from beam (nm)", true},
    {"Bethe Energy Loss: Radial Distribution", "Energy loss per r dr (eV/nm^2/e-)", "r from beam (nm)", true},
    {"Electric Energy Loss: Radial Distribution", "Energy loss per r dr (eV/nm^2/e-)", "r from beam (nm)", true},
    {"Total Energy Loss: LatX Distribution", "Energy loss (eV/nm/e-)", "x from beam (nm)", false},
    {"Bethe Energy Loss: LatX Distribution", "Energy loss (eV/nm/e-)", "x from beam (nm)", false},
    {"Electric Energy Loss: LatX Distribution", "Energy loss (eV/nm/e-)", "x from beam (nm)", false},
    {"Total Energy Loss: LatY Distribution", "Energy loss (eV/nm/e-)", "y from beam (nm)", false},
    {"Bethe Energy Loss: LatY Distribution", "Energy loss (eV/nm/e-)", "y from beam (nm)", false},
    {"Electric Energy Loss: LatY Distribution", "Energy loss (eV/nm/e-)", "y from beam (nm)", false},
}};

// Used only for type 10, whose positions are turned from radians into degrees.
constexpr double DegreesPerRadian = 57.29577951308232;

// The depth distributions (absorbed, backscattered and the three energy-loss depth curves), whose
// positions DistributionChartData negates.
bool IsDepthType(int type) { return type == 1 || type == 5 || type == 11 || type == 12 || type == 13; }

// Types 11 to 22, the twelve energy-loss curves, whose values are negated.
bool IsEnergyLossType(int type) { return type >= 11 && type <= 22; }

}  // namespace

bool IsDistributionType(int nodeType) { return nodeType >= 1 && nodeType <= 22; }

SDistributionChartData DistributionChartData(const SDistribution1D& d, int type)
{
    SDistributionChartData chart;
    if (!IsDistributionType(type))
        return chart;
    // Types is zero-based, so type 1 reads Types[0] and type 22 reads Types[21]; the check above
    // keeps the index in range.
    const SDistributionType& t = Types[static_cast<std::size_t>(type - 1)];
    chart.m_title = t.title;
    chart.m_leftTitle = t.left;
    chart.m_bottomTitle = t.bottom;
    chart.m_xLogEnabled = t.xLog;
    // The last channel is dropped, and the count never runs past either vector. With m_count 100
    // and 100 positions and values, 99 points are made; an m_count of 0 or 1 clamps to 0 and gives
    // none.
    const std::size_t shown =
        std::min({static_cast<std::size_t>(std::max(d.m_count - 1, 0)), d.m_position.size(), d.m_value.size()});
    for (std::size_t i = 0; i < shown; ++i) {
        double x = d.m_position[i];
        if (IsDepthType(type))
            x = -x;
        else if (type == 10)
            x *= DegreesPerRadian;
        const double y = IsEnergyLossType(type) ? -d.m_value[i] : d.m_value[i];
        chart.m_points.emplace_back(x, y);
        chart.m_x.Include(x);
        chart.m_y.Include(y);
    }
    // The chart keeps its points in ascending X (the depth types come
    // reversed once negated).
    std::stable_sort(chart.m_points.begin(), chart.m_points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return chart;
}

const SDistribution1D* NodeDistribution(const SResult& r, const SNodeData& node)
{
    const int type = node.NodeType;
    // A negative run index, or one at or beyond m_count, gives nullptr. So does a run missing from
    // the result vector that is checked below for the type's group.
    if (!IsDistributionType(type) || node.RunIndex < 0 || node.RunIndex >= r.m_count)
        return nullptr;
    const std::size_t run = static_cast<std::size_t>(node.RunIndex);
    if (type <= 4) {
        if (run >= r.m_resultAbsE.size())
            return nullptr;
        const SResultAbsE& a = r.m_resultAbsE[run];
        // Types 1 to 4 in the order depth, radial, lateral X, lateral Y, matching rows 1 to 4 of
        // Types.
        const SDistribution1D* absorbed[] = {&a.m_depth, &a.m_radial, &a.m_lateralX, &a.m_lateralY};
        return absorbed[type - 1];
    }
    if (type <= 10) {
        if (run >= r.m_resultBSE.size())
            return nullptr;
        const SResultBSE& b = r.m_resultBSE[run];
        // Types 5 to 10: the same four planes, then energy (9) and angle (10).
        const SDistribution1D* bse[] = {&b.m_depth,    &b.m_radial, &b.m_lateralX,
                                        &b.m_lateralY, &b.m_energy, &b.m_angular};
        return bse[type - 5];
    }
    if (run >= r.m_resultELoss.size())
        return nullptr;
    const SResultELoss& e = r.m_resultELoss[run];
    // Types 11 to 22 come in groups of three per plane. Type 17 gives plane (17 - 11) / 3 = 2,
    // lateral X, and quantity (17 - 11) % 3 = 0, the total loss, which matches its Types row.
    const int plane = (type - 11) / 3;
    const std::size_t quantity = static_cast<std::size_t>((type - 11) % 3);  // total, Bethe, electric
    const std::array<SDistribution1D, SResultELoss::QuantityCount>* planes[] = {&e.m_depth, &e.m_radial,
                                                                                &e.m_lateralX, &e.m_lateralY};
    return &(*planes[plane])[quantity];
}
