#include "electron/SResultInteractionVolume.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SResultInteractionVolume& v)
{
    const auto count = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v.m_nbTrajectory, 0, static_cast<std::int64_t>(v.m_trajectories.size())));
    WriteInt32(os, count);
    WriteDouble(os, v.m_incidentAngle);
    for (std::int32_t n = 0; n < count; ++n) {
        os << v.m_trajectories[n];
        WriteLine(os, "");
    }
    return os;
}

std::istream& operator>>(std::istream& is, SResultInteractionVolume& volume)
{
    CTextStreamReader in(is, "Interaction volume");
    SResultInteractionVolume v;
    v.m_nbTrajectory = in.ReadCount("m_nbTrajectory", std::numeric_limits<std::int32_t>::max());
    v.m_incidentAngle = in.ReadDouble("m_incidentAngle");
    // One by one: a damaged count fails at the end of the text instead of
    // allocating ahead.
    for (std::int32_t n = 0; n < v.m_nbTrajectory; ++n)
        is >> v.m_trajectories.emplace_back();
    volume = std::move(v);
    return is;
}
