#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

// One point of a kept trajectory. Its raw form, as the binary trajectory
// file "Trajectory.trj" stores it, is 24 bytes little-endian: region number
// (int32) at 0, virtual-collision flag (one byte) at 4, three padding bytes,
// then x, y, z (nm) and the energy (eV) as float32 at 8, 12, 16 and 20.
struct SResultTrajectoryArray {
    std::int32_t m_indiceRegion = 0;  // as the walk's region number
    bool m_virtualCollision = false;
    float m_posX = 0.0f;
    float m_posY = 0.0f;
    float m_posZ = 0.0f;
    float m_energy = 0.0f;

    static constexpr std::size_t kRawSize = 24;

    // The raw form; the padding bytes are written as 0.
    void ToRaw(unsigned char (&bytes)[kRawSize]) const;

    // "IndiceRegion", "VirtualCollision", "PosX", "PosY", "PosZ", "Energy"
    // separated by tabs, then a line end: the header of the rows of one
    // trajectory in "Trajectory.dat".
    static void WriteHeader(std::ostream& os);
};

// Row of the text form: region, flag (0 or 1), x, y, z, energy separated by
// tabs, numbers with six significant digits, no line end. The reader takes
// the six values separated by any white space and throws CFileFormatError on
// a damaged or truncated row, leaving the record unchanged.
std::ostream& operator<<(std::ostream& os, const SResultTrajectoryArray& point);
std::istream& operator>>(std::istream& is, SResultTrajectoryArray& point);
