// Writes Mott-format elastic tables computed from the relativistic screened
// Rutherford formulas, so that the Mott reading and interpolation code can be
// checked against an answer known in closed form: the total cross section at
// each tabulation energy and, for each random number R of the grid, the
// polar angle whose cumulative screened Rutherford probability is R.
//
// Usage: mottfixture <tabulated-folder> <Z> [<Z> ...]
// Writes <tabulated-folder>/ECSMott/r<ss>.tot and r<ss>.r for each Z (1-94).

#include "electron/CElectronCrossSection.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {
void AppendLittleEndian(std::vector<unsigned char>& bytes, std::uint64_t word, int size)
{
    for (int k = 0; k < size; ++k)
        bytes.push_back(static_cast<unsigned char>(word >> (8 * k)));
}

bool WriteFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "Usage: mottfixture <tabulated-folder> <Z> [<Z> ...]\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(std::filesystem::path(folder) / "ECSMott");
    CElectronCrossSection rutherford(8, 8, folder);

    for (int arg = 2; arg < argc; ++arg) {
        const int z = std::atoi(argv[arg]);
        if (z < 1 || z > CElectronCrossSection::kNbTabulatedElement) {
            std::cerr << "Atomic number " << argv[arg] << " is outside 1 to 94.\n";
            return 1;
        }
        std::vector<unsigned char> total;
        std::vector<unsigned char> angles;
        for (double energy : CElectronCrossSection::kEnergies_eV) {
            // Record: the energy (not read back), then the total in 0.01 nm2.
            const double sigma = rutherford.ComputeTotalRutherfordRelativistic(energy, z) * 100.0;
            AppendLittleEndian(total, std::bit_cast<std::uint64_t>(energy), 8);
            AppendLittleEndian(total, std::bit_cast<std::uint64_t>(sigma), 8);
            for (int k = 1; k <= CElectronCrossSection::kNbRandom; ++k) {
                const double theta = rutherford.ComputePolarAngleRutherfordRelativistic(
                    energy, z, CElectronCrossSection::RandomGridPoint(k));
                const float degrees = static_cast<float>(theta * 180.0 / std::numbers::pi);
                AppendLittleEndian(angles, std::bit_cast<std::uint32_t>(degrees), 4);
            }
        }
        if (!WriteFile(rutherford.TotalFileName(z), total) || !WriteFile(rutherford.PartialFileName(z), angles)) {
            std::cerr << "Cannot write the tables of Z = " << z << " into " << folder << ".\n";
            return 1;
        }
        std::cout << rutherford.TotalFileName(z) << '\n' << rutherford.PartialFileName(z) << '\n';
    }
    return 0;
}
