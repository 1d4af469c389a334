#include "results/CopyDistribution.h"

#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"

#include <algorithm>

namespace {

void CopyList(const std::vector<double>& source, std::vector<double>& destination, std::size_t count)
{
    destination.resize(count);
    std::copy_n(source.begin(), count, destination.begin());
}

// The layout and the total.
template <typename Distribution>
void CopyLayout(const Distribution& source, Distribution& destination)
{
    destination.m_count = source.m_count;
    destination.m_width = source.m_width;
    destination.m_halfWidth = source.m_halfWidth;
    destination.m_min = source.m_min;
    destination.m_max = source.m_max;
    destination.m_total = source.m_total;
}

}  // namespace

void CopyDistribution1D(const SDistribution1D& source, SDistribution1D& destination)
{
    if (&source == &destination)
        return;
    CopyLayout(source, destination);
    destination.m_extent = source.m_extent;
    const auto count = static_cast<std::size_t>(std::max(source.m_count, 0));
    CopyList(source.m_position, destination.m_position, count);
    CopyList(source.m_value, destination.m_value, count);
    CopyList(source.m_error, destination.m_error, count);
    CopyList(source.m_cumulative, destination.m_cumulative, count);
    CopyList(source.m_cumulativeError, destination.m_cumulativeError, count);
}

void CopyDistribution2D(const SDistribution2D& source, SDistribution2D& destination)
{
    if (&source == &destination)
        return;
    CopyLayout(source, destination);
    const auto count = static_cast<std::size_t>(std::max(source.m_count, 0));
    CopyList(source.m_position, destination.m_position, count);
    destination.m_value.resize(count);
    destination.m_error.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        CopyList(source.m_value[i], destination.m_value[i], count);
        CopyList(source.m_error[i], destination.m_error[i], count);
    }
}
