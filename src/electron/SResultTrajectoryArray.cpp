#include "electron/SResultTrajectoryArray.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

namespace {
void PutLittleEndian(unsigned char* out, std::uint32_t word)
{
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<unsigned char>(word >> (8 * k));
}

// A coordinate or energy read back as the float the record holds.
float ReadFloat(CTextStreamReader& in, const char* field)
{
    const double value = in.ReadDouble(field);
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        in.Fail(std::string(field) + " is outside the range of a single-precision number");
    return static_cast<float>(value);
}
}  // namespace

void SResultTrajectoryArray::ToRaw(unsigned char (&bytes)[kRawSize]) const
{
    std::memset(bytes, 0, kRawSize);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(m_indiceRegion));
    bytes[4] = m_virtualCollision ? 1 : 0;
    PutLittleEndian(bytes + 8, std::bit_cast<std::uint32_t>(m_posX));
    PutLittleEndian(bytes + 12, std::bit_cast<std::uint32_t>(m_posY));
    PutLittleEndian(bytes + 16, std::bit_cast<std::uint32_t>(m_posZ));
    PutLittleEndian(bytes + 20, std::bit_cast<std::uint32_t>(m_energy));
}

void SResultTrajectoryArray::WriteHeader(std::ostream& os)
{
    os << "IndiceRegion\tVirtualCollision\tPosX\tPosY\tPosZ\tEnergy\n";
}

std::ostream& operator<<(std::ostream& os, const SResultTrajectoryArray& p)
{
    // The line is built whole and written at once: a trajectory file holds
    // many of them.
    char line[16 + 4 * (kFormattedDoubleSize + 1)];
    char* end = std::to_chars(line, line + 12, p.m_indiceRegion).ptr;
    *end++ = '\t';
    *end++ = p.m_virtualCollision ? '1' : '0';
    for (const float value : {p.m_posX, p.m_posY, p.m_posZ, p.m_energy}) {
        *end++ = '\t';
        end = FormatDoubleTo(end, value);
    }
    os.write(line, end - line);
    return os;
}

std::istream& operator>>(std::istream& is, SResultTrajectoryArray& point)
{
    CTextStreamReader in(is, "Trajectory point");
    SResultTrajectoryArray p;
    p.m_indiceRegion = in.ReadInt32("IndiceRegion");
    p.m_virtualCollision = in.ReadBool("VirtualCollision");
    p.m_posX = ReadFloat(in, "PosX");
    p.m_posY = ReadFloat(in, "PosY");
    p.m_posZ = ReadFloat(in, "PosZ");
    p.m_energy = ReadFloat(in, "Energy");
    point = p;
    return is;
}
