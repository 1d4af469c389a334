#include "data/SDistribution2D.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

// A larger count per axis is a damaged file (its square would not fit the
// count type).
constexpr std::int32_t kMaxChannelsPerAxis = 46340;
// Rows are read one after the other; room is made ahead for this many, and
// in each row for this many values, so that a grid read holds what a run's
// grid holds.
constexpr std::int32_t kRowsReserved = 256;
constexpr std::int32_t kColumnsReserved = 4096;

// Channels per axis that every list and row holds (the count, for a record
// that keeps its invariant).
std::size_t WrittenChannels(const SDistribution2D& r)
{
    std::size_t count = std::min(
        {static_cast<std::size_t>(std::max(r.m_count, 0)), r.m_position.size(), r.m_value.size(), r.m_error.size()});
    for (std::size_t i = 0; i < count; ++i)
        count = std::min({count, r.m_value[i].size(), r.m_error[i].size()});
    return count;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const SDistribution2D& r)
{
    const std::size_t count = WrittenChannels(r);
    WriteInt32(os, static_cast<std::int32_t>(count));
    WriteDouble(os, r.m_width);
    WriteDouble(os, r.m_halfWidth);
    WriteDouble(os, r.m_min);
    WriteDouble(os, r.m_max);
    WriteDouble(os, r.m_total);
    for (std::size_t i = 0; i < count; ++i) {
        WriteDouble(os, r.m_position[i]);
        for (std::size_t j = 0; j < count; ++j) {
            WriteDouble(os, r.m_value[i][j]);
            WriteDouble(os, r.m_error[i][j]);
        }
    }
    return os;
}

std::istream& operator>>(std::istream& is, SDistribution2D& record)
{
    CTextStreamReader in(is, "Distribution 2D");
    SDistribution2D r;
    r.m_count = in.ReadCount("channel count", kMaxChannelsPerAxis);
    r.m_width = in.ReadDouble("width");
    r.m_halfWidth = in.ReadDouble("half width");
    r.m_min = in.ReadDouble("minimum");
    r.m_max = in.ReadDouble("maximum");
    r.m_total = in.ReadDouble("total");
    const auto rowsReserved = static_cast<std::size_t>(std::min(r.m_count, kRowsReserved));
    const auto columnsReserved = static_cast<std::size_t>(std::min(r.m_count, kColumnsReserved));
    r.m_position.reserve(rowsReserved);
    r.m_value.reserve(rowsReserved);
    r.m_error.reserve(rowsReserved);
    for (std::int32_t i = 0; i < r.m_count; ++i) {
        r.m_position.push_back(in.ReadDouble("position"));
        std::vector<double>& values = r.m_value.emplace_back();
        std::vector<double>& errors = r.m_error.emplace_back();
        values.reserve(columnsReserved);
        errors.reserve(columnsReserved);
        for (std::int32_t j = 0; j < r.m_count; ++j) {
            values.push_back(in.ReadDouble("value"));
            errors.push_back(in.ReadDouble("error"));
        }
    }
    record = std::move(r);
    return is;
}
