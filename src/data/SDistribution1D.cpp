#include "data/SDistribution1D.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

// A larger count is a damaged file.
constexpr std::int32_t kMaxChannels = 50'000'000;
// The lists grow while channels are read; room is made ahead for this many,
// so a damaged count costs no memory before its channels are there.
constexpr std::int32_t kChannelsReserved = 4096;

// Channels that every list holds (the count, for a record that keeps its
// invariant).
std::size_t WrittenChannels(const SDistribution1D& r)
{
    return std::min({static_cast<std::size_t>(std::max(r.m_count, 0)), r.m_position.size(), r.m_value.size(),
                     r.m_error.size(), r.m_cumulative.size(), r.m_cumulativeError.size()});
}

}  // namespace

// The total comes before the extent in the file.
std::ostream& operator<<(std::ostream& os, const SDistribution1D& r)
{
    const std::size_t count = WrittenChannels(r);
    WriteInt32(os, static_cast<std::int32_t>(count));
    WriteDouble(os, r.m_width);
    WriteDouble(os, r.m_halfWidth);
    WriteDouble(os, r.m_min);
    WriteDouble(os, r.m_max);
    WriteDouble(os, r.m_total);
    WriteDouble(os, r.m_extent);
    for (std::size_t i = 0; i < count; ++i) {
        WriteDouble(os, r.m_position[i]);
        WriteDouble(os, r.m_value[i]);
        WriteDouble(os, r.m_error[i]);
        WriteDouble(os, r.m_cumulative[i]);
        WriteDouble(os, r.m_cumulativeError[i]);
    }
    return os;
}

std::istream& operator>>(std::istream& is, SDistribution1D& record)
{
    CTextStreamReader in(is, "Distribution");
    SDistribution1D r;
    r.m_count = in.ReadCount("channel count", kMaxChannels);
    r.m_width = in.ReadDouble("width");
    r.m_halfWidth = in.ReadDouble("half width");
    r.m_min = in.ReadDouble("minimum");
    r.m_max = in.ReadDouble("maximum");
    r.m_total = in.ReadDouble("total");
    r.m_extent = in.ReadDouble("extent");
    const auto reserved = static_cast<std::size_t>(std::min(r.m_count, kChannelsReserved));
    for (auto* list : {&r.m_position, &r.m_value, &r.m_error, &r.m_cumulative, &r.m_cumulativeError})
        list->reserve(reserved);
    for (std::int32_t i = 0; i < r.m_count; ++i) {
        r.m_position.push_back(in.ReadDouble("position"));
        r.m_value.push_back(in.ReadDouble("value"));
        r.m_error.push_back(in.ReadDouble("error"));
        r.m_cumulative.push_back(in.ReadDouble("cumulative value"));
        r.m_cumulativeError.push_back(in.ReadDouble("cumulative error"));
    }
    record = std::move(r);
    return is;
}
