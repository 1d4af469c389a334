/*
 * Lays out the channels of one- and two-dimensional distributions from an option's channel count
 * and limits. LayOut rounds the count up to even through EvenCount, then either switches the
 * distribution off, when the option asks for fewer than smallestCount channels, or, for the whole
 * layout, fills it through SetUp. SetOff and SetUp share SetLimits, and SetUp adds the centres and
 * zeroed arrays.
 */
#include "results/CDistributionLayout.h"

#include "data/DistributionBounds.h"
#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

int CDistributionLayout::EvenCount(int optionCount, std::string_view optionName, bool twoDimensional)
{
    // Widened to 64 bits so that an odd count of INT_MAX rounds up without overflow before the
    // limit check; 7 becomes 8, and 8 stays 8.
    std::int64_t count = optionCount;
    if (count % 2 != 0)
        count += 1;
    // Grid axes and profiles have their own limits; the message gives the count as written, not
    // the rounded one.
    const std::int64_t limit = twoDimensional ? MaxGridChannelsPerAxis : MaxProfileChannels;
    if (count > limit)
        throw std::runtime_error("Too many channels in the distribution option " + std::string(optionName) + ": "
                                 + std::to_string(optionCount) + " (at most " + std::to_string(limit) + ").");
    return static_cast<int>(count);
}

namespace {

template <typename Distribution>
void SetLimits(Distribution& distribution, double min, double max, int count, double width)
{
    distribution.m_count = count;
    distribution.m_min = min;
    distribution.m_max = max;
    distribution.m_width = width;
}

// Count, limits, width, half width, zero total and the channel centres.
template <typename Distribution>
void SetChannels(Distribution& distribution, double min, double max, int count)
{
    // Width spreads max - min over count - 1 steps: min 0, max 10 and count 6 give width 2, half
    // width 1 and centres 1, 3, 5 and on in steps of 2.
    SetLimits(distribution, min, max, count, (max - min) / (count - 1));
    distribution.m_halfWidth = distribution.m_width * 0.5;
    distribution.m_total = 0.0;
    distribution.m_position.assign(static_cast<std::size_t>(count), 0.0);
    for (int i = 0; i < count; ++i)
        distribution.m_position[i] = min + distribution.m_halfWidth + i * distribution.m_width;
}

template <typename Distribution>
bool LayOutOrSwitchOff(Distribution& distribution, double min, double max, int optionCount,
                       std::string_view optionName, int smallestCount, bool& handleFlag, bool& optionFlag,
                       EHandleLayout layout)
{
    // The limit is checked first, so an option with too many channels throws even where it would
    // be switched off; the two-dimensional type takes the grid limit.
    const int count =
        CDistributionLayout::EvenCount(optionCount, optionName, std::is_same_v<Distribution, SDistribution2D>);
    // Switched off: the limits and the even count are kept with width 1, both flags are cleared,
    // and false reports that nothing was laid out.
    if (optionCount < smallestCount) {
        CDistributionLayout::SetOff(distribution, min, max, count);
        handleFlag = false;
        optionFlag = false;
        return false;
    }
    // Any other layout leaves the distribution as it is and only reports that it stays on.
    if (layout == EHandleLayout::Whole)
        CDistributionLayout::SetUp(distribution, min, max, count);
    return true;
}

}  // namespace

void CDistributionLayout::SetOff(SDistribution1D& distribution, double min, double max, int count)
{
    // Only the limits are set, with width 1; the centres and arrays are left as they are.
    SetLimits(distribution, min, max, count, 1.0);
}

void CDistributionLayout::SetOff(SDistribution2D& distribution, double min, double max, int count)
{
    SetLimits(distribution, min, max, count, 1.0);
}

void CDistributionLayout::SetUp(SDistribution1D& distribution, double min, double max, int count)
{
    SetChannels(distribution, min, max, count);
    // Each accumulator restarts at zero with one entry per channel, so a new layout drops what an
    // earlier one held.
    distribution.m_extent = 0.0;
    const auto size = static_cast<std::size_t>(count);
    distribution.m_value.assign(size, 0.0);
    distribution.m_error.assign(size, 0.0);
    distribution.m_cumulative.assign(size, 0.0);
    distribution.m_cumulativeError.assign(size, 0.0);
}

void CDistributionLayout::SetUp(SDistribution2D& distribution, double min, double max, int count)
{
    SetChannels(distribution, min, max, count);
    const auto size = static_cast<std::size_t>(count);
    // Square grids of count by count, both axes sharing the same limits.
    distribution.m_value.assign(size, std::vector<double>(size, 0.0));
    distribution.m_error.assign(size, std::vector<double>(size, 0.0));
}

bool CDistributionLayout::LayOut(SDistribution1D& distribution, double min, double max, int optionCount,
                                 std::string_view optionName, int smallestCount, bool& handleFlag, bool& optionFlag,
                                 EHandleLayout layout)
{
    return LayOutOrSwitchOff(distribution, min, max, optionCount, optionName, smallestCount, handleFlag, optionFlag,
                             layout);
}

bool CDistributionLayout::LayOut(SDistribution2D& distribution, double min, double max, int optionCount,
                                 std::string_view optionName, int smallestCount, bool& handleFlag, bool& optionFlag,
                                 EHandleLayout layout)
{
    return LayOutOrSwitchOff(distribution, min, max, optionCount, optionName, smallestCount, handleFlag, optionFlag,
                             layout);
}
