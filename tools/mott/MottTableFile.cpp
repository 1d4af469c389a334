#include "MottTableFile.h"

#include "data/ElementData.h"
#include "electron/CElectronCrossSection.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

template <typename T>
void PutLittleEndian(std::string& out, T value)
{
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < sizeof bits; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <typename T>
T GetLittleEndian(const std::string& in, size_t offset)
{
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits = 0;
    for (size_t i = 0; i < sizeof bits; ++i)
        bits |= static_cast<U>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string PathOf(const std::string& folder, int z, const char* extension)
{
    return (std::filesystem::path(folder) / ("r" + MottFileSymbol(z) + extension)).string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

std::string ReadFile(const std::string& path, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size)
        throw std::runtime_error(path + ": " + std::to_string(bytes.size()) + " bytes, expected "
                                 + std::to_string(size));
    return bytes;
}

}  // namespace

const std::array<double, kMottEnergyCount>& MottEnergies()
{
    static_assert(CElectronCrossSection::kNbEnergy == kMottEnergyCount);
    return CElectronCrossSection::kEnergies_eV;
}

std::array<double, kMottRandomCount> MottRandomNumbers()
{
    std::array<double, kMottRandomCount> r{};
    for (int k = 1; k <= 200; ++k) {
        if (k <= 100)
            r[k - 1] = 0.009 * k;
        else if (k <= 150)
            r[k - 1] = 0.9 + 0.0016 * (k - 100);
        else
            r[k - 1] = 0.98 + 0.0004 * (k - 150);
    }
    r[199] = 1.0;
    return r;
}

std::string MottFileSymbol(int z)
{
    if (z < 1 || z > 94)
        throw std::out_of_range("MottFileSymbol: atomic number " + std::to_string(z) + " outside 1..94");
    return std::string(elementtables::ElementFileSymbols[z - 1]);
}

void WriteMottTable(const std::string& folder, int z, const MottElementTable& table)
{
    std::filesystem::create_directories(folder);
    std::string tot, ang;
    for (int i = 0; i < kMottEnergyCount; ++i) {
        PutLittleEndian(tot, MottEnergies()[i]);
        PutLittleEndian(tot, table.totals[i]);
    }
    for (int i = 0; i < kMottEnergyCount; ++i)
        for (int j = 0; j < kMottRandomCount; ++j)
            PutLittleEndian(ang, table.angles[i][j]);
    WriteFile(PathOf(folder, z, ".tot"), tot);
    WriteFile(PathOf(folder, z, ".r"), ang);
}

MottElementTable ReadMottTable(const std::string& folder, int z)
{
    MottElementTable table;
    const std::string tot = ReadFile(PathOf(folder, z, ".tot"), 16 * kMottEnergyCount);
    const std::string ang = ReadFile(PathOf(folder, z, ".r"), 4 * kMottEnergyCount * kMottRandomCount);
    for (int i = 0; i < kMottEnergyCount; ++i)
        table.totals[i] = GetLittleEndian<double>(tot, 16 * i + 8);
    for (int i = 0; i < kMottEnergyCount; ++i)
        for (int j = 0; j < kMottRandomCount; ++j)
            table.angles[i][j] = GetLittleEndian<float>(ang, 4 * (kMottRandomCount * i + j));
    return table;
}
