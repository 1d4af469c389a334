#include "results/SResultAbsE.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SResultAbsE& r)
{
    WriteInt32(os, r.m_nbAbsorbed);
    WriteInt32(os, r.m_nbElectron);
    WriteDouble(os, r.m_transmitted);
    WriteDouble(os, r.m_transmittedError);
    WriteDouble(os, r.m_reserved);
    WriteDouble(os, r.m_beamCurrent);
    os << r.m_depth << '\n';
    os << r.m_radial << '\n';
    os << r.m_lateralX << '\n';
    os << r.m_lateralY << '\n';
    os << r.m_spatial << '\n';
    return os;
}

std::istream& operator>>(std::istream& is, SResultAbsE& record)
{
    SResultAbsE r;
    {
        CTextStreamReader in(is, "Absorbed electrons");
        r.m_nbAbsorbed = in.ReadInt32("number absorbed");
        r.m_nbElectron = in.ReadInt32("number of electrons");
        r.m_transmitted = in.ReadDouble("transmitted fraction");
        r.m_transmittedError = in.ReadDouble("transmitted fraction error");
        r.m_reserved = in.ReadDouble("reserved");
        r.m_beamCurrent = in.ReadDouble("beam current");
    }
    is >> r.m_depth >> r.m_radial >> r.m_lateralX >> r.m_lateralY >> r.m_spatial;
    record = std::move(r);
    return is;
}
