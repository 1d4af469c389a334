// Fits the parameter tables of the two parametrised mass absorption models of
// CMAC to the photoabsorption cross sections of xraylib (Schoonjans et al.,
// Spectrochim. Acta B 66 (2011) 776) and writes them as C++ sources:
//
//   <source>/src/xray/ThinhLerouxTablesGenerated.cpp   (Thinh and Leroux, X-Ray
//       Spectrom. 8 (1979) 85: mu/rho = C(Z) E_q lambda^n_q between edges)
//   <source>/src/xray/HeinrichTablesGenerated.cpp      (Heinrich's power laws
//       C lambda^n per absorption-edge range)
//   <source>/tests/fixtures/xray/xraylib_reference.txt (xraylib's edges and
//       photoabsorption on a grid, the reference of the model tests)
//
// The values that define the models (ListedThinhLeroux, ListedHeinrich below) are
// kept exactly. Every other entry comes from xraylib: edge energies and
// wavelengths from its edge energies; constants and exponents fitted in
// log(mu) against log(lambda), range by range between the edges the model knows,
// with the exponents the model fixes held fixed. A fit minimises the largest
// deviation, weighted by the tolerance aimed at (10 % from 1 keV up, 30 % below),
// on points from 100 eV to 50 keV (above the highest edge up to twice that edge)
// more than 5 % away from any edge:
//  - Thinh-Leroux: one factor C(Z) serves every range (through C E_q), so it is
//    chosen on the ranges that reach 1 keV; the exponent of such a range is fitted
//    on its points from 1 keV up, that of a range wholly below 1 keV on all of its
//    points. Near-K limits of elements without a listed one are the best of 48
//    candidates between 1.02 and 8 times the K edge.
//  - Heinrich: each range has its own coefficient, fitted on its points from
//    1 keV up when they make at least half of the range, else on all; the shared
//    exponent of the K, L1 and L2 groups is fitted on those ranges together.
//
// Usage: macfit <source folder>

#include "XraylibPhoto.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int ElementCount = 100;
constexpr double FitFirst_keV = 0.1;
constexpr double FitLast_keV = 50.0;
constexpr double EdgeMargin = 0.05;
constexpr int SamplesPerDecade = 200;
constexpr int MinimumSamples = 24;

// Wavelength constants of the two models (A keV).
constexpr double ThinhLerouxHc = 12.39852;
constexpr double HeinrichHc = 12.3779;

// ---------------------------------------------------------------- numbers

std::string Number(double value, int digits)
{
    if (value == 0.0) {
        return "0.0";
    }
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, digits);
    std::string text(buffer.data(), result.ptr);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

double Rounded(double value, int digits)
{
    const std::string text = Number(value, digits);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

// Edge energy in eV to 0.1 eV, as the Thinh-Leroux table lists them.
double EdgeEnergyTenth_eV(int Z, int shell) { return std::round(XrlEdge(Z, shell) * 10000.0) / 10.0; }

// ---------------------------------------------------------------- samples

// One point of a fit: x = ln lambda, y = ln mu, and the weight 1 / ln(1 + t) with
// t the tolerance the fit aims at (10 % from 1 keV up, 30 % below), so that a
// weighted residual of 1 is a deviation of exactly the tolerance.
struct Sample {
    double x;
    double y;
    double w;
};

// Every xraylib edge of Z (keV): the edge energies of all shells and the steps of
// the photoabsorption curve.
std::vector<double> AllEdges_keV(int Z)
{
    std::vector<double> edges;
    for (int shell = 0; shell <= P5_SHELL; ++shell) {
        const double edge = XrlEdge(Z, shell);
        if (edge > 0.0) {
            edges.push_back(edge);
        }
    }
    for (const PhotoJump& jump : XrlFindJumps(Z, FitFirst_keV, 200.0)) {
        edges.push_back(jump.low_keV);
    }
    return edges;
}

bool NearEdge(double energy_keV, const std::vector<double>& edges_keV)
{
    for (double edge : edges_keV) {
        if (std::fabs(energy_keV / edge - 1.0) < EdgeMargin) {
            return true;
        }
    }
    return false;
}

// Upper end of the range above the highest edge: the energies of microanalysis,
// and at least twice the edge.
double TopEnd_keV(double edge_keV) { return std::max(FitLast_keV, 2.0 * edge_keV); }

// Log-spaced samples of xraylib's photoabsorption of Z on [from, to) keV.
std::vector<Sample> SampleRange(int Z, double from_keV, double to_keV, double hc,
                                const std::vector<double>& edges_keV)
{
    std::vector<Sample> samples;
    from_keV = std::max(from_keV, FitFirst_keV);
    if (!(to_keV > from_keV)) {
        return samples;
    }
    const double decades = std::log10(to_keV / from_keV);
    const int count = std::max(MinimumSamples, static_cast<int>(decades * SamplesPerDecade));
    for (int i = 0; i < count; ++i) {
        const double energy = from_keV * std::pow(to_keV / from_keV, (i + 0.5) / count);
        if (NearEdge(energy, edges_keV)) {
            continue;
        }
        const double mu = XrlPhoto(Z, energy);
        if (mu > 0.0) {
            const double tolerance = energy >= 1.0 ? 0.10 : 0.30;
            samples.push_back({std::log(hc / energy), std::log(mu), 1.0 / std::log(1.0 + tolerance)});
        }
    }
    return samples;
}

// The points a law is fitted on: those from 1 keV up when the range reaches
// 1 keV (where the tolerance is tighter and microanalysis needs the coefficients
// most), else all of them.
std::vector<Sample> FitPart(const std::vector<Sample>& samples)
{
    std::vector<Sample> high;
    for (const Sample& s : samples) {
        if (s.x <= std::log(12.39852)) {  // 1 keV and up, for either wavelength constant
            high.push_back(s);
        }
    }
    return high.empty() ? samples : high;
}

// The points of a range a law with a coefficient of its own is fitted on: those
// from 1 keV up when they make at least half of the range, else all of them
// (weighted by their tolerances).
std::vector<Sample> MainPart(const std::vector<Sample>& samples)
{
    const std::vector<Sample> high = FitPart(samples);
    if (high.size() == samples.size() || samples.size() < 2) {
        return samples;
    }
    const double span = samples.front().x - samples.back().x;
    const double highSpan = high.front().x - high.back().x;
    return highSpan >= 0.5 * span ? high : samples;
}

// ---------------------------------------------------------------- minimax

// Minimum of a convex function on [lo, hi] by golden-section search.
template <typename F>
double ArgMin(double lo, double hi, F f)
{
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double a = hi - g * (hi - lo);
    double b = lo + g * (hi - lo);
    double fa = f(a);
    double fb = f(b);
    for (int i = 0; i < 80 && hi - lo > 1e-12; ++i) {
        if (fa < fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - g * (hi - lo);
            fa = f(a);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + g * (hi - lo);
            fb = f(b);
        }
    }
    return 0.5 * (lo + hi);
}

// Largest weighted deviation of the law exp(a) lambda^n from the samples (0 for
// no sample).
double WorstError(const std::vector<Sample>& samples, double a, double n)
{
    double worst = 0.0;
    for (const Sample& s : samples) {
        worst = std::max(worst, s.w * std::fabs(a + n * s.x - s.y));
    }
    return worst;
}

// Largest plain relative deviation, for the report.
double WorstDeviation(const std::vector<Sample>& samples, double a, double n)
{
    double worst = 0.0;
    for (const Sample& s : samples) {
        worst = std::max(worst, std::fabs(std::exp(a + n * s.x - s.y) - 1.0));
    }
    return worst;
}

// ln C of the law C lambda^n with the smallest worst deviation, n given.
double BestIntercept(const std::vector<Sample>& samples, double n)
{
    if (samples.empty()) {
        return 0.0;
    }
    double lo = 1e300;
    double hi = -1e300;
    for (const Sample& s : samples) {
        lo = std::min(lo, s.y - n * s.x);
        hi = std::max(hi, s.y - n * s.x);
    }
    return ArgMin(lo, hi, [&](double a) { return WorstError(samples, a, n); });
}

constexpr double LowestExponent = 0.5;
constexpr double HighestExponent = 5.0;

// Exponent n of the law exp(a) lambda^n with the smallest worst deviation, a given.
double BestSlope(const std::vector<Sample>& samples, double a)
{
    if (samples.empty()) {
        return 0.0;
    }
    return ArgMin(LowestExponent, HighestExponent, [&](double n) { return WorstError(samples, a, n); });
}

// ---------------------------------------------------------------- Thinh-Leroux

constexpr int ThinhLerouxEdges = 10;  // K, L1, L2, L3, M1, M2, M3, M4, M5, N1

struct ThinhLerouxListed {
    std::optional<double> c;
    std::map<int, double> edges;      // slot (0 = K) -> eV
    std::map<int, double> exponents;  // slot -> exponent
    bool otherEdgesZero = false;      // the listed row gives every other edge as 0
    std::optional<double> nearKLimit;
    std::optional<double> nearKC;
};

std::map<int, ThinhLerouxListed> ListedThinhLeroux()
{
    std::map<int, ThinhLerouxListed> listed;
    // clang-format off
    listed[2].c = 0.0010727;
    listed[6].c = 0.0038531;
    listed[6].edges = {{0, 283.8}};
    listed[6].exponents = {{0, 3.066}};
    listed[6].otherEdgesZero = true;
    listed[6].nearKLimit = 1750.0;
    listed[6].nearKC = 2190.0;
    listed[7].nearKLimit = 2120.0;
    listed[8].nearKLimit = 2500.0;
    listed[13].c = 0.0085946;
    listed[13].nearKLimit = 6200.0;
    listed[13].nearKC = 16160.0;
    listed[14].nearKLimit = 5900.0;
    listed[14].nearKC = 19570.0;
    listed[26].nearKLimit = 12500.0;
    listed[26].nearKC = 96890.0;
    listed[29].c = 0.0142775;
    listed[29].edges = {{0, 8978.9}, {1, 1096.1}, {2, 951.0}};
    listed[29].exponents = {{0, 2.85}, {1, 2.73}, {2, 2.61439}, {3, 2.3554}, {4, 2.6}};
    listed[29].otherEdgesZero = true;
    listed[29].nearKLimit = 12100.0;
    listed[29].nearKC = 128480.0;
    listed[33].nearKLimit = 12000.0;
    listed[33].nearKC = 179410.0;
    listed[79].c = 0.0194943;
    listed[79].edges = {{0, 80724.9}, {1, 14352.8}, {2, 13733.6}, {3, 11918.7}, {4, 3424.9},
                        {5, 3147.8}, {6, 2743.0}, {7, 2291.1}, {8, 2205.7}, {9, 758.8}};
    listed[79].exponents = {{0, 2.85}, {1, 2.65}, {2, 2.61439}, {3, 2.3554}, {4, 2.575},
                            {5, 2.4471}, {6, 2.4471}, {7, 2.4}, {8, 2.2}, {9, 2.388}};
    listed[94].c = 0.0196751;
    // clang-format on
    return listed;
}

constexpr double NearKExponent = 2.7345;
constexpr int NearKFirstZ = 6;
constexpr int NearKLastZ = 33;

struct ThinhLerouxRow {
    double c = 0.0;
    std::array<double, ThinhLerouxEdges> edge{};
    std::array<double, ThinhLerouxEdges> exponent{};
    double nearKLimit = 0.0;
    double nearKC = 0.0;
    double nearKExponent = 0.0;
};

struct FitReport {
    std::string text;
};

// One element's Thinh-Leroux fit: the ranges between its edges and what is fixed.
class ThinhLerouxFit
{
public:
    ThinhLerouxFit(int Z, const ThinhLerouxListed& listed, ThinhLerouxRow& row)
        : m_Z(Z), m_listed(listed), m_row(row), m_edges_keV(AllEdges_keV(Z))
    {
    }

    // Samples of every range for a given near-K limit (eV; 0 without near-K law).
    void Sample(double nearKLimit)
    {
        for (int q = 0; q < ThinhLerouxEdges; ++q) {
            m_samples[q].clear();
            m_fit[q].clear();
            if (m_row.edge[q] <= 0.0) {
                continue;
            }
            double from_keV = m_row.edge[q] * 1e-3;
            double to_keV = TopEnd_keV(from_keV);
            for (int p = q - 1; p >= 0; --p) {
                if (m_row.edge[p] > 0.0) {
                    to_keV = m_row.edge[p] * 1e-3;
                    break;
                }
            }
            if (q == 0 && nearKLimit > 0.0) {
                from_keV = std::max(from_keV, nearKLimit * 1e-3);
            }
            m_samples[q] = SampleRange(m_Z, from_keV, to_keV, ThinhLerouxHc, m_edges_keV);
            m_fit[q] = FitPart(m_samples[q]);
        }
        m_nearK.clear();
        if (nearKLimit > 0.0) {
            m_nearK = SampleRange(m_Z, m_row.edge[0] * 1e-3, nearKLimit * 1e-3, ThinhLerouxHc, m_edges_keV);
        }
    }

    double Exponent(int q, double lnC) const
    {
        if (m_listed.exponents.count(q)) {
            return m_listed.exponents.at(q);
        }
        return BestSlope(m_fit[q], lnC + std::log(m_row.edge[q]));
    }

    // Worst weighted deviation of the general law for ln C over the ranges that
    // reach 1 keV, on their points from 1 keV up. The ranges below, far from the
    // edge energy in the factor C E_q (ln lambda of 2.5 to 4.8), follow any C
    // through their exponent and do not pull C away from the energies that matter.
    double GeneralError(double lnC) const
    {
        double worst = 0.0;
        for (int q = 0; q < ThinhLerouxEdges; ++q) {
            if (!m_fit[q].empty() && m_fit[q].front().x <= std::log(ThinhLerouxHc / 1.0)) {
                const double a = lnC + std::log(m_row.edge[q]);
                worst = std::max(worst, WorstError(m_fit[q], a, Exponent(q, lnC)));
            }
        }
        return worst;
    }

    double BestLnC() const
    {
        if (m_listed.c) {
            return std::log(*m_listed.c);
        }
        return ArgMin(std::log(1e-6), std::log(1.0), [&](double lnC) { return GeneralError(lnC); });
    }

    double NearKLnC() const
    {
        if (m_listed.nearKC) {
            return std::log(*m_listed.nearKC * 1e-3);
        }
        return BestIntercept(FitPart(m_nearK), NearKExponent);
    }

    // Worst weighted deviation of the whole element for a near-K limit.
    double TotalError(double nearKLimit)
    {
        Sample(nearKLimit);
        double worst = GeneralError(BestLnC());
        if (nearKLimit > 0.0) {
            worst = std::max(worst, WorstError(FitPart(m_nearK), NearKLnC(), NearKExponent));
        }
        return worst;
    }

    const std::vector<struct Sample>& Samples(int q) const { return m_samples[q]; }
    const std::vector<struct Sample>& NearKSamples() const { return m_nearK; }

private:
    int m_Z;
    const ThinhLerouxListed& m_listed;
    ThinhLerouxRow& m_row;
    std::vector<double> m_edges_keV;
    std::array<std::vector<struct Sample>, ThinhLerouxEdges> m_samples;
    std::array<std::vector<struct Sample>, ThinhLerouxEdges> m_fit;
    std::vector<struct Sample> m_nearK;
};

// Edges: listed ones, else xraylib's; a row listed with its other edges at 0
// keeps them at 0 below 100 eV and gets xraylib's above it.
void SetThinhLerouxEdges(int Z, const ThinhLerouxListed& listed, ThinhLerouxRow& row)
{
    const int shells[ThinhLerouxEdges] = {K_SHELL,  L1_SHELL, L2_SHELL, L3_SHELL, M1_SHELL,
                                          M2_SHELL, M3_SHELL, M4_SHELL, M5_SHELL, N1_SHELL};
    for (int q = 0; q < ThinhLerouxEdges; ++q) {
        const double fromXraylib = EdgeEnergyTenth_eV(Z, shells[q]);
        if (listed.edges.count(q)) {
            row.edge[q] = listed.edges.at(q);
        } else if (listed.otherEdgesZero) {
            row.edge[q] = fromXraylib > 100.0 ? fromXraylib : 0.0;
        } else {
            row.edge[q] = fromXraylib;
        }
    }
}

// The near-K limit with the smallest worst deviation among 48 candidates from
// 1.02 to 8 times the K edge (eV).
double BestNearKLimit(ThinhLerouxFit& fit, double kEdge)
{
    double best = 0.0;
    double bestError = 1e300;
    for (int i = 0; i < 48; ++i) {
        const double limit = Rounded(kEdge * 1.02 * std::pow(8.0 / 1.02, i / 47.0), 4);
        const double error = fit.TotalError(limit);
        if (error < bestError) {
            bestError = error;
            best = limit;
        }
    }
    return best;
}

// Exponent of every range (listed, else fitted for the rounded C of the row),
// with the worst deviation of each range in the report line.
void SetThinhLerouxExponents(const ThinhLerouxListed& listed, const ThinhLerouxFit& fit, ThinhLerouxRow& row,
                             std::ostringstream& text)
{
    for (int q = 0; q < ThinhLerouxEdges; ++q) {
        if (listed.exponents.count(q)) {
            row.exponent[q] = listed.exponents.at(q);
        } else if (!fit.Samples(q).empty()) {
            row.exponent[q] = Rounded(fit.Exponent(q, std::log(row.c)), 6);
        }
        if (!fit.Samples(q).empty()) {
            text << "  [" << q << "] "
                 << Number(100.0 * WorstDeviation(fit.Samples(q), std::log(row.c * row.edge[q]), row.exponent[q]), 3)
                 << "%";
        }
    }
}

void FitThinhLeroux(int Z, const ThinhLerouxListed& listed, ThinhLerouxRow& row, FitReport& report)
{
    SetThinhLerouxEdges(Z, listed, row);
    row.c = listed.c.value_or(0.0);
    if (Z == 1 || Z > 94) {
        // Nothing tabulated for H (C = 0) and after Pu.
        if (Z > 94) {
            row.edge.fill(0.0);
        }
        return;
    }

    ThinhLerouxFit fit(Z, listed, row);
    const bool nearK = Z >= NearKFirstZ && Z <= NearKLastZ;
    if (nearK) {
        row.nearKExponent = NearKExponent;
        row.nearKLimit = listed.nearKLimit ? *listed.nearKLimit : BestNearKLimit(fit, row.edge[0]);
    }
    fit.Sample(row.nearKLimit);
    const double lnC = fit.BestLnC();
    row.c = listed.c ? *listed.c : Rounded(std::exp(lnC), 6);
    std::ostringstream text;
    text << "TL Z " << Z;
    SetThinhLerouxExponents(listed, fit, row, text);
    if (nearK) {
        row.nearKC = listed.nearKC ? *listed.nearKC : Rounded(std::exp(fit.NearKLnC()) * 1e3, 6);
        text << "  [nearK " << Number(row.nearKLimit, 5) << "] "
             << Number(100.0 * WorstDeviation(fit.NearKSamples(), std::log(row.nearKC * 1e-3), NearKExponent), 3)
             << "%";
    }
    report.text += text.str() + "\n";
}

// ---------------------------------------------------------------- Heinrich

// Wavelength tables, in this order.
enum HeinrichWave { WK, WL1, WL2, WL3, WM1, WM2, WM3, WM4, WM5, WaveCount };
// Coefficient tables, in this order (CM: the range below the M5 edge).
enum HeinrichCoef { CK, CL1, CL2, CL3, CM1, CM2, CM3, CM, CoefCount };

struct HeinrichRow {
    std::array<double, WaveCount> wave{};
    std::array<double, CoefCount> coef{};
    double exponent = 0.0;
    double topCoefficient = 0.0;
    double topExponent = 0.0;
    double lawLimit = 0.0;  // wavelength beyond which the model has no law
};

struct HeinrichListed {
    std::map<int, double> wave;
    std::map<int, double> coef;
    std::optional<double> exponent;
    std::optional<double> topCoefficient;
    std::optional<double> topExponent;
};

std::map<int, HeinrichListed> ListedHeinrich()
{
    std::map<int, HeinrichListed> listed;
    // clang-format off
    listed[6].topCoefficient = 1.35;
    listed[6].topExponent = 2.84;
    listed[13].wave = {{WK, 7.951}};
    listed[13].coef = {{CK, 1.18}};
    listed[13].exponent = 2.73;
    listed[13].topCoefficient = 14.87;
    listed[13].topExponent = 2.78;
    listed[29].wave = {{WL1, 11.27}, {WK, 1.38}};
    listed[29].coef = {{CL1, 14.06}, {CK, 16.45}};
    listed[29].exponent = 2.73;
    listed[29].topCoefficient = 126.8;
    listed[29].topExponent = 2.71;
    listed[79].wave = {{WM5, 5.629}, {WM4, 5.415}, {WM3, 4.522}, {WM2, 3.939}, {WM1, 3.62},
                       {WL3, 1.04},  {WL2, 0.903}, {WL1, 0.863}};
    listed[79].coef = {{CM, 22.5},   {CM3, 41.8},  {CM2, 48.3}, {CM1, 58.3},
                       {CL3, 67.64}, {CL2, 167.0}, {CL1, 232.0}, {CK, 272.0}};
    listed[79].exponent = 2.59;
    // clang-format on
    return listed;
}

// Z ranges of the groups.
struct GroupRange {
    int first;
    int last;
};
// clang-format off
constexpr GroupRange WaveRange[WaveCount] = {{12, 39}, {29, 85}, {30, 85}, {33, 85}, {55, 85},
                                             {56, 85}, {58, 85}, {63, 85}, {63, 85}};
constexpr GroupRange CoefRange[CoefCount] = {{12, 85}, {29, 85}, {30, 85}, {33, 85},
                                             {55, 85}, {56, 85}, {58, 85}, {63, 85}};
// clang-format on
constexpr int TopFirstZ = 3;
constexpr int TopLastZ = 39;
constexpr int KGroupLastZ = 39;

bool InWaveRange(int Z, int table)
{
    if ((table == WM4 || table == WM5) && Z == 74) {
        return false;
    }
    return Z >= WaveRange[table].first && Z <= WaveRange[table].last;
}

bool InCoefRange(int Z, int table)
{
    if (table == CM && Z == 74) {
        return false;
    }
    return Z >= CoefRange[table].first && Z <= CoefRange[table].last;
}

// Edge wavelengths of the tables that cover Z: listed ones, else xraylib's.
void SetHeinrichWavelengths(int Z, const HeinrichListed& listed, HeinrichRow& row)
{
    const int shells[WaveCount] = {K_SHELL,  L1_SHELL, L2_SHELL, L3_SHELL, M1_SHELL,
                                   M2_SHELL, M3_SHELL, M4_SHELL, M5_SHELL};
    for (int w = 0; w < WaveCount; ++w) {
        if (!InWaveRange(Z, w)) {
            continue;
        }
        if (listed.wave.count(w)) {
            row.wave[w] = listed.wave.at(w);
        } else {
            const double edge = XrlEdge(Z, shells[w]);
            row.wave[w] = edge > 0.0 ? Rounded(HeinrichHc / edge, 5) : 0.0;
        }
    }
}

// The absorption edge right below the lowest range the laws cover: the K edge
// for the law above all edges (Z 3 to 11), else the edge under the group that
// is tried first (for W, under its own law below the L3 edge).
int HeinrichLimitShell(int Z)
{
    return Z <= 11   ? K_SHELL
           : Z <= 28 ? L1_SHELL
           : Z == 29 ? L2_SHELL
           : Z <= 32 ? L3_SHELL
           : Z <= 54 ? M1_SHELL
           : Z == 55 ? M2_SHELL
           : Z <= 57 ? M3_SHELL
           : Z <= 62 ? M4_SHELL
           : Z == 74 ? M1_SHELL
                     : N1_SHELL;
}

// Edge energy (keV) of a wavelength table of the row, 0 where it has none.
double HeinrichEdge_keV(const HeinrichRow& row, int w) { return row.wave[w] > 0.0 ? HeinrichHc / row.wave[w] : 0.0; }

// Own edge of each coefficient table, and the exponents the model fixes (0: the
// shared exponent n(Z)).
constexpr int HeinrichOwnEdge[CoefCount] = {WK, WL1, WL2, WL3, WM1, WM2, WM3, WM5};
constexpr double HeinrichFixedExponent[CoefCount] = {0.0, 0.0, 0.0, 2.6, 2.6, 2.6, 2.6, 2.22};

using HeinrichSamples = std::array<std::vector<Sample>, CoefCount>;

// Samples of each coefficient table over its energy range (keV): from the next
// lower edge the model knows (or the bottom of the data) up to the table's own edge.
HeinrichSamples SampleHeinrichRanges(int Z, const HeinrichRow& row, double limitEdge_keV,
                                     const std::vector<double>& edges_keV)
{
    HeinrichSamples samples{};
    for (int c = 0; c < CoefCount; ++c) {
        if (!InCoefRange(Z, c)) {
            continue;
        }
        const int own = HeinrichOwnEdge[c];
        const double top_keV = InWaveRange(Z, own) ? HeinrichEdge_keV(row, own) : XrlEdge(Z, K_SHELL);
        double bottom_keV = std::max(FitFirst_keV, limitEdge_keV);
        // The next group tried before this one whose edge lies lower.
        for (int lower = c + 1; lower < CoefCount; ++lower) {
            const int w = lower == CM ? WM4 : HeinrichOwnEdge[lower];
            if (InCoefRange(Z, lower) && InWaveRange(Z, w)) {
                bottom_keV = HeinrichEdge_keV(row, w);
                break;
            }
        }
        samples[c] = SampleRange(Z, bottom_keV, top_keV, HeinrichHc, edges_keV);
    }
    return samples;
}

// ln of the coefficient of table c for the exponent n: listed, else fitted.
double HeinrichLnCoefficient(const HeinrichListed& listed, const HeinrichSamples& samples, int c, double n)
{
    return listed.coef.count(c) ? std::log(listed.coef.at(c)) : BestIntercept(MainPart(samples[c]), n);
}

// The shared exponent n(Z) belongs to K, L1 and L2; it is fitted on the
// ranges the model uses (K only up to Z 39, where the K wavelengths end).
double HeinrichSharedExponent(int Z, const HeinrichListed& listed, const HeinrichSamples& samples)
{
    const auto sharesExponent = [&](int c) {
        return HeinrichFixedExponent[c] == 0.0 && (c != CK || Z <= KGroupLastZ);
    };
    const auto sharedError = [&](double n) {
        double worst = 0.0;
        for (int c = 0; c < CoefCount; ++c) {
            if (sharesExponent(c) && !samples[c].empty()) {
                worst = std::max(worst,
                                 WorstError(MainPart(samples[c]), HeinrichLnCoefficient(listed, samples, c, n), n));
            }
        }
        return worst;
    };
    return listed.exponent ? *listed.exponent : Rounded(ArgMin(LowestExponent, HighestExponent, sharedError), 5);
}

// Coefficient of every table that covers Z, with the worst deviation of each
// range in the report line.
void SetHeinrichCoefficients(int Z, const HeinrichListed& listed, const HeinrichSamples& samples, HeinrichRow& row,
                             std::ostringstream& text)
{
    for (int c = 0; c < CoefCount; ++c) {
        if (!InCoefRange(Z, c)) {
            continue;
        }
        const double exponent = HeinrichFixedExponent[c] != 0.0 ? HeinrichFixedExponent[c] : row.exponent;
        row.coef[c] = listed.coef.count(c)
                          ? listed.coef.at(c)
                          : Rounded(std::exp(HeinrichLnCoefficient(listed, samples, c, exponent)), 5);
        if (!samples[c].empty()) {
            text << "  [" << c << "] "
                 << Number(100.0 * WorstDeviation(samples[c], std::log(row.coef[c]), exponent), 3) << "%";
        }
    }
}

// The law above the K edge (coefficient and exponent of its own), with its
// worst deviation in the report line.
void SetHeinrichTopLaw(int Z, const HeinrichListed& listed, const std::vector<double>& edges_keV, HeinrichRow& row,
                       std::ostringstream& text)
{
    const double k_keV = row.wave[WK] > 0.0 ? HeinrichEdge_keV(row, WK) : XrlEdge(Z, K_SHELL);
    const std::vector<Sample> topSamples = SampleRange(Z, k_keV, TopEnd_keV(k_keV), HeinrichHc, edges_keV);
    if (listed.topCoefficient && listed.topExponent) {
        row.topCoefficient = *listed.topCoefficient;
        row.topExponent = *listed.topExponent;
    } else {
        const double n = ArgMin(LowestExponent, HighestExponent, [&](double e) {
            return WorstError(MainPart(topSamples), BestIntercept(MainPart(topSamples), e), e);
        });
        row.topExponent = Rounded(n, 5);
        row.topCoefficient = Rounded(std::exp(BestIntercept(MainPart(topSamples), row.topExponent)), 5);
    }
    text << "  [top] "
         << Number(100.0 * WorstDeviation(topSamples, std::log(row.topCoefficient), row.topExponent), 3) << "%";
}

HeinrichRow FitHeinrich(int Z, const HeinrichListed& listed, FitReport& report)
{
    HeinrichRow row;
    SetHeinrichWavelengths(Z, listed, row);
    if (Z < TopFirstZ || Z > 85) {
        return row;
    }
    const double limitEdge_keV = XrlEdge(Z, HeinrichLimitShell(Z));
    row.lawLimit = limitEdge_keV > 0.0 ? Rounded(HeinrichHc / limitEdge_keV, 5) : 0.0;
    const std::vector<double> edges_keV = AllEdges_keV(Z);
    const HeinrichSamples samples = SampleHeinrichRanges(Z, row, limitEdge_keV, edges_keV);
    row.exponent = HeinrichSharedExponent(Z, listed, samples);

    std::ostringstream text;
    text << "HM Z " << Z;
    SetHeinrichCoefficients(Z, listed, samples, row, text);
    if (Z <= TopLastZ) {
        SetHeinrichTopLaw(Z, listed, edges_keV, row, text);
    }
    report.text += text.str() + "\n";
    return row;
}

// ---------------------------------------------------------------- writers

std::string Symbol(int Z)
{
    std::string symbol = XrlLowerSymbol(Z);
    if (!symbol.empty()) {
        symbol[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
    }
    return symbol;
}

template <typename Getter>
void WriteTable(std::ostream& out, const std::string& declaration, int digits, Getter get)
{
    out << declaration << " = {\n";
    for (int Z = 1; Z <= ElementCount; ++Z) {
        out << "    " << Number(get(Z), digits) << ", // " << Z << " " << Symbol(Z) << "\n";
    }
    out << "};\n\n";
}

template <typename Getter>
void WriteTable2D(std::ostream& out, const std::string& declaration, int count,
                  const std::vector<std::string>& labels, int digits, Getter get)
{
    out << declaration << " = {\n";
    for (int t = 0; t < count; ++t) {
        out << "    { // " << labels[t] << "\n";
        for (int Z = 1; Z <= ElementCount; ++Z) {
            out << "        " << Number(get(t, Z), digits) << ", // " << Z << " " << Symbol(Z) << "\n";
        }
        out << "    },\n";
    }
    out << "};\n\n";
}

const char* GeneratedHeader = "// Generated by tools/macfit from the photoabsorption cross sections and edge\n"
                              "// energies of xraylib (Schoonjans et al., Spectrochim. Acta B 66 (2011) 776);\n"
                              "// the values that define the model are kept as the model gives them.\n"
                              "// Do not edit: run tools/macfit instead (see tools/macfit/README.md).\n\n";

// The tables keep the layout they are written in (scripts/format.sh).
const char* FormatOff = "// clang-format off\n";
const char* FormatOn = "// clang-format on\n";

void WriteThinhLeroux(const std::filesystem::path& path, const std::array<ThinhLerouxRow, ElementCount>& rows)
{
    std::ofstream out(path, std::ios::binary);
    out << GeneratedHeader << "#include \"xray/ThinhLerouxTables.h\"\n\n" << FormatOff;
    const std::vector<std::string> labels = {"K", "L1", "L2", "L3", "M1", "M2", "M3", "M4", "M5", "N1"};
    WriteTable(out, "const double ThinhLerouxC[ThinhLerouxElementCount]", 7, [&](int Z) { return rows[Z - 1].c; });
    WriteTable2D(out, "const double ThinhLerouxEdgeEnergy[ThinhLerouxEdgeCount][ThinhLerouxElementCount]",
                 ThinhLerouxEdges, labels, 8, [&](int q, int Z) { return rows[Z - 1].edge[q]; });
    WriteTable2D(out, "const double ThinhLerouxExponent[ThinhLerouxEdgeCount][ThinhLerouxElementCount]",
                 ThinhLerouxEdges, labels, 7, [&](int q, int Z) { return rows[Z - 1].exponent[q]; });
    WriteTable(out, "const double ThinhLerouxNearKLimit[ThinhLerouxElementCount]", 7,
               [&](int Z) { return rows[Z - 1].nearKLimit; });
    WriteTable(out, "const double ThinhLerouxNearKC[ThinhLerouxElementCount]", 7,
               [&](int Z) { return rows[Z - 1].nearKC; });
    WriteTable(out, "const double ThinhLerouxNearKExponent[ThinhLerouxElementCount]", 7,
               [&](int Z) { return rows[Z - 1].nearKExponent; });
    out << FormatOn;
}

void WriteHeinrich(const std::filesystem::path& path, const std::array<HeinrichRow, ElementCount>& rows)
{
    std::ofstream out(path, std::ios::binary);
    out << GeneratedHeader << "#include \"xray/HeinrichTables.h\"\n\n" << FormatOff;
    WriteTable2D(out, "const double HeinrichEdgeWavelength[HeinrichWavelengthCount][HeinrichElementCount]",
                 WaveCount, {"K", "L1", "L2", "L3", "M1", "M2", "M3", "M4", "M5"}, 6,
                 [&](int w, int Z) { return rows[Z - 1].wave[w]; });
    WriteTable2D(out, "const double HeinrichCoefficient[HeinrichCoefficientCount][HeinrichElementCount]", CoefCount,
                 {"K", "L1", "L2", "L3", "M1", "M2", "M3", "M (below M5)"}, 6,
                 [&](int c, int Z) { return rows[Z - 1].coef[c]; });
    WriteTable(out, "const double HeinrichExponent[HeinrichElementCount]", 6,
               [&](int Z) { return rows[Z - 1].exponent; });
    WriteTable(out, "const double HeinrichTopCoefficient[HeinrichElementCount]", 6,
               [&](int Z) { return rows[Z - 1].topCoefficient; });
    WriteTable(out, "const double HeinrichTopExponent[HeinrichElementCount]", 6,
               [&](int Z) { return rows[Z - 1].topExponent; });
    WriteTable(out, "const double HeinrichLawLimitWavelength[HeinrichElementCount]", 6,
               [&](int Z) { return rows[Z - 1].lawLimit; });
    out << FormatOn;
}

// Reference of the model tests: per element its xraylib edges (keV, every
// shell) and the photoabsorption on a logarithmic grid from 100 eV to 100 keV.
void WriteReference(const std::filesystem::path& path, int lastZ)
{
    std::ofstream out(path, std::ios::binary);
    out << "# xraylib reference for the mass absorption tests, written by tools/macfit.\n"
           "# edges <Z> <edge energies in eV: every shell xraylib lists, then the steps of its\n"
           "#       photoabsorption curve between 100 eV and 200 keV>\n"
           "# photo <Z> <photon energy in eV> <photoabsorption mu/rho in cm2/g>\n";
    for (int Z = 1; Z <= lastZ; ++Z) {
        out << "edges " << Z;
        for (double edge : AllEdges_keV(Z)) {
            out << ' ' << Number(edge * 1e3, 7);
        }
        out << '\n';
        // 20 points a decade from 104 eV to 46 keV, off the points of the MACText
        // tables (100 a decade from 100 eV), so that the tests see their
        // interpolation.
        for (int i = 0; i <= 53; ++i) {
            const double energy = Rounded(100.0 * std::pow(10.0, (i + 0.37) / 20.0), 6);
            const double mu = XrlPhoto(Z, energy * 1e-3);
            if (mu > 0.0) {
                out << "photo " << Z << ' ' << Number(energy, 6) << ' ' << Number(mu, 6) << '\n';
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: macfit <source folder>\n");
        return 2;
    }
    const std::filesystem::path source(argv[1]);
    FitReport report;

    const std::map<int, ThinhLerouxListed> listedTL = ListedThinhLeroux();
    std::array<ThinhLerouxRow, ElementCount> thinhLeroux{};
    for (int Z = 1; Z <= ElementCount; ++Z) {
        const auto it = listedTL.find(Z);
        const ThinhLerouxListed none;
        FitThinhLeroux(Z, it != listedTL.end() ? it->second : none, thinhLeroux[Z - 1], report);
    }

    const std::map<int, HeinrichListed> listedH = ListedHeinrich();
    std::array<HeinrichRow, ElementCount> heinrich{};
    for (int Z = 1; Z <= ElementCount; ++Z) {
        const auto it = listedH.find(Z);
        const HeinrichListed none;
        heinrich[Z - 1] = FitHeinrich(Z, it != listedH.end() ? it->second : none, report);
    }

    std::error_code error;
    std::filesystem::create_directories(source / "tests" / "fixtures" / "xray", error);
    WriteThinhLeroux(source / "src" / "xray" / "ThinhLerouxTablesGenerated.cpp", thinhLeroux);
    WriteHeinrich(source / "src" / "xray" / "HeinrichTablesGenerated.cpp", heinrich);
    WriteReference(source / "tests" / "fixtures" / "xray" / "xraylib_reference.txt", XrlLastElementWithData());
    std::fputs("Worst deviation of each fitted range from xraylib (points within 5 % of an edge left out):\n",
               stdout);
    std::fputs(report.text.c_str(), stdout);
    return 0;
}
