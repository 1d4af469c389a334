#include "electron/SResultTrajectory.h"

#include "data/CTextStreamReader.h"
#include "data/MaxPoints.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SResultTrajectory& t)
{
    WriteInt32(os, t.m_nbCollision);
    WriteInt32(os, t.m_nbScattering);
    WriteInt32(os, t.m_type);
    WriteInt32(os, static_cast<std::int32_t>(t.m_points.size()));
    for (const SResultTrajectoryArray& point : t.m_points)
        os << point << '\n';
    return os;
}

std::istream& operator>>(std::istream& is, SResultTrajectory& trajectory)
{
    CTextStreamReader in(is, "Trajectory");
    SResultTrajectory t;
    t.m_nbCollision = in.ReadInt32("m_nbCollision");
    t.m_nbScattering = in.ReadInt32("m_nbScattering");
    t.m_type = static_cast<std::uint8_t>(in.ReadInt32InRange("m_type", 0, 255));
    const std::int32_t count = in.ReadCount("number of points", MaxPoints);
    t.m_points.resize(static_cast<std::size_t>(count));
    for (SResultTrajectoryArray& point : t.m_points)
        is >> point;
    trajectory = std::move(t);
    return is;
}
