// Writes one mass absorption table per element, <folder>/<symbol>.dat, from the
// photoabsorption cross sections of xraylib (Schoonjans et al., Spectrochim. Acta B
// 66 (2011) 776).
//
// Each file holds pairs "photon energy (eV)  mu/rho (cm2/g)", one pair a line, in
// ascending energy from 100 eV to 200 keV: 100 points a decade, more where the
// cross section bends so that linear interpolation stays within 0.05 % of
// xraylib, and at every absorption edge of the cross sections the edge energy
// twice, first with the value just below the edge, then with the value above it.
//
// Usage: mactext <output folder>

#include "XraylibPhoto.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr double FirstEnergy_eV = 100.0;
constexpr double LastEnergy_eV = 200000.0;
constexpr int PointsPerDecade = 100;

std::string Number(double value, int digits)
{
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, digits);
    return std::string(buffer.data(), result.ptr);
}

// The value as the file will hold it, so that the coefficient belongs to exactly
// the energy written.
double Written(double value, int digits)
{
    const std::string text = Number(value, digits);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

struct Row {
    double energy_eV;
    double coefficient;
};

// Largest deviation from xraylib allowed to linear interpolation (in energy and
// coefficient, as CMAC interpolates) inside an interval of the table.
constexpr double MaxInterpolationError = 5e-4;

// Appends the interval (a, b] to rows, split at its geometric middle (and
// further) until linear interpolation stays within MaxInterpolationError of
// xraylib at a quarter, half and three quarters of every piece. The two points
// of an edge are never split.
void AppendRefined(int Z, const Row& a, const Row& b, std::vector<Row>& rows, int depth)
{
    bool fine = a.energy_eV == b.energy_eV || depth >= 16;
    if (!fine) {
        fine = true;
        for (double t : {0.25, 0.5, 0.75}) {
            const double energy = a.energy_eV + t * (b.energy_eV - a.energy_eV);
            const double interpolated = a.coefficient + t * (b.coefficient - a.coefficient);
            const double reference = XrlPhoto(Z, energy * 1e-3);
            fine = fine && std::fabs(interpolated / reference - 1.0) <= MaxInterpolationError;
        }
    }
    const double middle = Written(std::sqrt(a.energy_eV * b.energy_eV), 8);
    if (fine || !(middle > a.energy_eV && middle < b.energy_eV)) {
        rows.push_back(b);
        return;
    }
    const Row m = {middle, XrlPhoto(Z, middle * 1e-3)};
    AppendRefined(Z, a, m, rows, depth + 1);
    AppendRefined(Z, m, b, rows, depth + 1);
}

std::vector<Row> BuildTable(int Z)
{
    const std::vector<PhotoJump> jumps = XrlFindJumps(Z, FirstEnergy_eV * 1e-3, LastEnergy_eV * 1e-3);

    std::vector<double> edges_eV;
    for (const PhotoJump& jump : jumps) {
        edges_eV.push_back(Written(500.0 * (jump.low_keV + jump.high_keV), 7));
    }

    std::vector<Row> rows;
    std::size_t nextEdge = 0;
    const int last = static_cast<int>(std::ceil(PointsPerDecade * std::log10(LastEnergy_eV / FirstEnergy_eV)));
    for (int i = 0; i <= last; ++i) {
        double energy = Written(FirstEnergy_eV * std::pow(10.0, static_cast<double>(i) / PointsPerDecade), 7);
        if (i == last || energy > LastEnergy_eV) {
            energy = LastEnergy_eV;
        }
        while (nextEdge < edges_eV.size() && edges_eV[nextEdge] < energy) {
            const PhotoJump& jump = jumps[nextEdge];
            rows.push_back({edges_eV[nextEdge], jump.below});
            rows.push_back({edges_eV[nextEdge], jump.above});
            ++nextEdge;
        }
        const bool onEdge = nextEdge < edges_eV.size() && std::fabs(edges_eV[nextEdge] / energy - 1.0) < 1e-6;
        const bool besideLastEdge = nextEdge > 0 && std::fabs(edges_eV[nextEdge - 1] / energy - 1.0) < 1e-6;
        if (!onEdge && !besideLastEdge) {
            rows.push_back({energy, XrlPhoto(Z, energy * 1e-3)});
        }
        if (energy >= LastEnergy_eV) {
            break;
        }
    }
    std::vector<Row> refined = {rows.front()};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        AppendRefined(Z, rows[i - 1], rows[i], refined, 0);
    }
    return refined;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mactext <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const int lastZ = XrlLastElementWithData();
    for (int Z = 1; Z <= lastZ; ++Z) {
        const std::vector<Row> rows = BuildTable(Z);
        const std::filesystem::path path = folder / (XrlLowerSymbol(Z) + ".dat");
        std::ofstream file(path, std::ios::binary);
        for (const Row& row : rows) {
            file << Number(row.energy_eV, 8) << ' ' << Number(row.coefficient, 7) << '\n';
        }
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s: %zu points\n", path.string().c_str(), rows.size());
    }
    return 0;
}
