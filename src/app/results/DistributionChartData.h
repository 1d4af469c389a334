#pragma once

#include "app/results/ChartAxisRules.h"
#include "data/SDistribution1D.h"
#include "data/SNodeData.h"
#include "run/SResult.h"

#include <string>
#include <utility>
#include <vector>

// What the chart of one electron distribution (node types 1 to 22) shows,
// computed from the distribution alone.
struct SDistributionChartData {
    std::string m_title;  // chart title; the window caption adds the run point
    std::string m_leftTitle;
    std::string m_bottomTitle;
    bool m_xLogEnabled = true;  // false for the lateral distributions
    // Channel 0 to count - 2 (the last channel is not shown): X negated for
    // the depth types and in degrees for the angle, Y negated for the energy
    // loss.
    std::vector<std::pair<double, double>> m_points;
    SPositiveRange m_x;
    SPositiveRange m_y;
};

bool IsDistributionType(int nodeType);

// The chart of a distribution of the given node type (1 to 22); empty texts
// and no points for another type.
SDistributionChartData DistributionChartData(const SDistribution1D& distribution, int nodeType);

// The distribution a node names in the stored results: nullptr for a type
// outside 1 to 22 or a run index not below the stored run points.
const SDistribution1D* NodeDistribution(const SResult& results, const SNodeData& node);
