#include "xray/CXRayCrossSection.h"

#include "data/PhysicalConstants.h"
#include "xray/CBatchExp.h"
#include "xray/CFastPowers.h"
#include "xray/CWideVectors.h"
#include "xray/FastPowerSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// exp(x) given as power, skipped (0) when its argument is greater than 709.
double Guarded(double x, double power) { return x > 709.0 ? 0.0 : power; }

// The cross section of photons of K rest energies, for factors that are not
// zero: V is double for one photon, or a vector of doubles for several at a
// time with the same operations lane by lane. The term m / den - g is formed
// whatever den is and dropped where den is 0, without a branch.
// Always inlined, so no vector passes by value between functions built for
// different instruction sets (the warning about that would come at the end of
// the file, where the template is instantiated).
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename V>
[[gnu::always_inline]] inline V PhotonTerm(const CXRayCrossSection::SBremsstrahlungFactors& f, V K)
{
    const V ratio = K / f.T;
    const V x = ratio - 0.135;
    const V Ix = f.P * x + 0.252 - f.Q * x * x;
    const V den = ratio + f.h;
    const V term = f.m / den - f.g;
    const V Iy = den != 0.0 ? term : V{};
    return f.prefactor / (K * f.T) * (Ix * f.sin2 / f.F + Iy * f.angularY);
}

// Two photons at a time: one SSE2 register, which every x86-64 processor has.
using PhotonPair = double __attribute__((vector_size(16)));

#if KORVALIS_WIDE_VECTORS
// Eight photons at a time where the processor has AVX-512: its divisions,
// which bound this loop, go through twice or four times as many lanes per
// cycle, with the same correctly rounded results.
using PhotonOctet = double __attribute__((vector_size(64)));

KORVALIS_WIDE int PhotonsEightAtATime(const CXRayCrossSection::SBremsstrahlungFactors& f,
                                      const double* photonRestEnergies, int count, double* values)
{
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        PhotonOctet K;
        std::memcpy(&K, photonRestEnergies + k, sizeof K);
        const PhotonOctet value = PhotonTerm(f, K);
        std::memcpy(values + k, &value, sizeof value);
    }
    return k;
}
#endif

// The Casnati cross section in two halves around its powers, exp and log,
// for one electron energy (V double) or several at a time (a vector of
// doubles, with the same operations lane by lane). ek: electron energy in
// keV, above the edge.
template <typename V>
struct SCasnatiTerms {
    V U;
    V t;         // electron energy in rest energies
    V exponent;  // of psi = base^exponent
    V bracket;   // raised to 1.5
    V tRatio;
    V w;  // of phi = 10.57 exp(w)
};

template <typename V>
[[gnu::always_inline]] inline SCasnatiTerms<V> CasnatiTerms(const CXRayCrossSection::SIonisationShell& shell, V ek)
{
    const double epsilon = shell.epsilon;
    const double onePlusEpsilon2 = shell.onePlusEpsilon2;
    SCasnatiTerms<V> c;
    c.U = ek / shell.edge_keV;
    c.t = ek * 0.0019569471;
    c.exponent = -0.0318 + 0.316 / c.U - 0.1135 / (c.U * c.U);
    c.bracket = (c.t + epsilon) * (c.t + 2.0) * onePlusEpsilon2
                / (c.t * (c.t + 2.0) * onePlusEpsilon2 + epsilon * (epsilon + 2.0));
    c.tRatio = (1.0 + c.t) / (1.0 + epsilon);
    c.w = -1.736 / c.U + 0.317 / (c.U * c.U);
    return c;
}

// prefactor: 2 (shell + 1) a0^2 Ry^2, in that order.
template <typename V>
[[gnu::always_inline]] inline V CasnatiValue(const CXRayCrossSection::SIonisationShell& shell, double prefactor,
                                             V ek, V t, V tRatio, V bracketPower, V psi, V expW, V logU)
{
    const V f = bracketPower * tRatio * tRatio * (2.0 + shell.epsilon) / (2.0 + t);
    const V phi = 10.57 * expW;
    return prefactor * f * phi * psi * logU / (ek * shell.edge_keV);
}

double CasnatiOf(const CXRayCrossSection::SIonisationShell& shell, double prefactor, double electronEnergy_eV)
{
    const double ek = electronEnergy_eV * 0.001;
    if (shell.edge_keV <= 0.0 || ek <= shell.edge_keV || 1.0 + shell.epsilon == 0.0) {
        return 0.0;
    }
    const SCasnatiTerms<double> c = CasnatiTerms(shell, ek);
    if (c.w > 709.0) {
        return 0.0;
    }
    return CasnatiValue(shell, prefactor, ek, c.t, c.tRatio, std::pow(c.bracket, 1.5),
                        std::pow(shell.base, c.exponent), std::exp(c.w), std::log(c.U));
}

// The edge, the shell and what depends on them, without the logarithm of
// the base.
CXRayCrossSection::SIonisationShell ShellConstants(double edgeEnergy_eV, int shell)
{
    CXRayCrossSection::SIonisationShell s;
    s.edge_keV = edgeEnergy_eV * 0.001;
    s.electrons = 2.0 * (shell + 1);
    s.epsilon = s.edge_keV * 0.0019569471;
    s.onePlusEpsilon2 = (1.0 + s.epsilon) * (1.0 + s.epsilon);
    s.base = s.edge_keV / PhysicalConstants::RydbergEnergy;
    return s;
}

#if KORVALIS_FAST_POWERS
using fastpowers::Quad;

// The values of a block of energies, packed, in whole groups of four (the
// last padded); each array 32-byte aligned.
struct alignas(32) SCasnatiBlock {
    static constexpr int Size = 64;
    static constexpr int Room = Size + 4;
    double ek[Room], U[Room], t[Room], exponent[Room], bracket[Room], tRatio[Room], w[Room];
    double psi[Room], bracketPower[Room], expW[Room], logU[Room], value[Room];
    int at[Size], unsurePsi[Room], unsurePower[Room];
};

// CasnatiOf over an array with the fast powers, in blocks: the energies above
// the edge packed (the others 0), their terms and powers four at a time, the
// powers that are not sure from std::pow, the exps in one batch, the
// logarithms, the values four at a time, unpacked. No branch depends on the
// values but the loops' own.
KORVALIS_AVX2_FMA void CasnatiFourAtATime(const CXRayCrossSection::SIonisationShell& shell, double prefactor,
                                          const double* energies_eV, int count, double* values)
{
    SCasnatiBlock b;
    const auto load = [](const double* p) KORVALIS_AVX2_FMA {
        Quad v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto store = [](double* p, Quad v) KORVALIS_AVX2_FMA { std::memcpy(p, &v, sizeof v); };
    for (int start = 0; start < count; start += SCasnatiBlock::Size) {
        const int end = std::min(count, start + SCasnatiBlock::Size);
        int n = 0;
        for (int k = start; k < end; ++k) {
            const double e = energies_eV[k] * 0.001;
            values[k] = 0.0;
            b.at[n] = k;
            b.ek[n] = e;
            n += !(e <= shell.edge_keV);
        }
        if (n == 0) {
            continue;
        }
        // Whole groups of four, the last padded with the first energy.
        const int padded = (n + 3) & ~3;
        for (int k = n; k < padded; ++k) {
            b.ek[k] = b.ek[0];
        }
        int psiListed = 0;
        int powerListed = 0;
        for (int k = 0; k < padded; k += 4) {
            const SCasnatiTerms<Quad> c = CasnatiTerms(shell, load(b.ek + k));
            store(b.U + k, c.U);
            store(b.t + k, c.t);
            store(b.exponent + k, c.exponent);
            store(b.bracket + k, c.bracket);
            store(b.tRatio + k, c.tRatio);
            store(b.w + k, c.w);
            Quad power;
            const int psiSure = fastpowers::LaneBits(fastpowers::PowFour(c.exponent, shell.logBase, power));
            store(b.psi + k, power);
            const int bracketSure = fastpowers::LaneBits(fastpowers::ThreeHalvesFour(c.bracket, power));
            store(b.bracketPower + k, power);
            for (int lane = 0; lane < 4; ++lane) {
                b.unsurePsi[psiListed] = k + lane;
                psiListed += (psiSure >> lane & 1) ^ 1;
                b.unsurePower[powerListed] = k + lane;
                powerListed += (bracketSure >> lane & 1) ^ 1;
            }
        }
        for (int i = 0; i < psiListed; ++i) {
            b.psi[b.unsurePsi[i]] = std::pow(shell.base, b.exponent[b.unsurePsi[i]]);
        }
        for (int i = 0; i < powerListed; ++i) {
            b.bracketPower[b.unsurePower[i]] = std::pow(b.bracket[b.unsurePower[i]], 1.5);
        }
        CBatchExp::Compute(b.w, padded, b.expW);
        for (int k = 0; k < padded; ++k) {
            b.logU[k] = std::log(b.U[k]);
        }
        for (int k = 0; k < padded; k += 4) {
            store(b.value + k,
                  CasnatiValue(shell, prefactor, load(b.ek + k), load(b.t + k), load(b.tRatio + k),
                               load(b.bracketPower + k), load(b.psi + k), load(b.expW + k), load(b.logU + k)));
        }
        for (int k = 0; k < n; ++k) {
            values[b.at[k]] = b.w[k] > 709.0 ? 0.0 : b.value[k];
        }
    }
}
#endif

}  // namespace

CXRayCrossSection::CXRayCrossSection(std::int8_t bremsstrahlungModel, std::int8_t ionisationModel)
{
    const Bremsstrahlung bremsstrahlungRoutines[2] = {&CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann,
                                                      &CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann};
    const Ionisation ionisationRoutines[2] = {&CXRayCrossSection::ComputeIonisationCasnati,
                                              &CXRayCrossSection::ComputeIonisationCasnati};
    const Ionisations ionisationsRoutines[2] = {&CXRayCrossSection::ComputeIonisationsCasnati,
                                                &CXRayCrossSection::ComputeIonisationsCasnati};
    m_computeBremsstrahlung = bremsstrahlungRoutines[bremsstrahlungModel == 1 ? 0 : 1];
    m_computeIonisation = ionisationRoutines[ionisationModel == 1 ? 0 : 1];
    m_computeIonisations = ionisationsRoutines[ionisationModel == 1 ? 0 : 1];
    m_bohrRadiusSquared_nm2 = PhysicalConstants::BohrRadius * PhysicalConstants::BohrRadius;
    m_rydbergEnergySquared_keV2 = PhysicalConstants::RydbergEnergy * PhysicalConstants::RydbergEnergy;
    m_fastPowers = CFastPowers::InUse();
}

CXRayCrossSection::SBremsstrahlungFactors CXRayCrossSection::BremsstrahlungFactors(double electronEnergy_eV, int Z,
                                                                                   double theta)
{
    return BremsstrahlungFactors(electronEnergy_eV, Z, std::cos(theta), std::sin(theta));
}

CXRayCrossSection::SBremsstrahlungFactors CXRayCrossSection::BremsstrahlungFactors(double electronEnergy_eV, int Z,
                                                                                   double cosTheta, double sinTheta)
{
    double arguments[BremsstrahlungExpCount];
    double powers[BremsstrahlungExpCount];
    BremsstrahlungExpArguments(electronEnergy_eV, Z, arguments);
    for (int k = 0; k < BremsstrahlungExpCount; ++k) {
        powers[k] = std::exp(arguments[k]);
    }
    return BremsstrahlungFactors(electronEnergy_eV, Z, cosTheta, sinTheta, arguments, powers);
}

void CXRayCrossSection::BremsstrahlungExpArguments(double electronEnergy_eV, int Z, double* arguments)
{
    const double T = RestEnergies(electronEnergy_eV);
    const double z2 = static_cast<double>(Z * Z);
    const double y = 1703.0 * T / z2;
    arguments[0] = -0.223 * y;
    arguments[1] = -57.0 * y;
    arguments[2] = -0.0828 * y;
    arguments[3] = -84.9 * y;
    arguments[4] = -26.9 * y;
}

CXRayCrossSection::SBremsstrahlungFactors CXRayCrossSection::BremsstrahlungFactors(double electronEnergy_eV, int Z,
                                                                                   double cosTheta, double sinTheta,
                                                                                   const double* arguments,
                                                                                   const double* powers)
{
    SBremsstrahlungFactors f;
    const double T = RestEnergies(electronEnergy_eV);
    if (Z == 0) {
        return f;
    }
    const double z2 = static_cast<double>(Z * Z);
    const double beta = std::sqrt(T * (T + 2.0)) / (T + 1.0);
    const double y = 1703.0 * T / z2;
    const double A = Guarded(arguments[0], powers[0]) - Guarded(arguments[1], powers[1]);
    const double B = Guarded(arguments[2], powers[2]) - Guarded(arguments[3], powers[3]);
    f.P = 1.47 * B - 0.507 * A - 0.833;
    f.Q = 1.7 * B - 1.09 * A - 0.627;
    if (T == 0.0) {
        return f;
    }
    const double a = 0.22 - 0.0858 * Guarded(arguments[4], powers[4]);
    const double b = 0.023 / (y + 0.75) + 0.067;
    const double c = 0.00776 / (y + 0.116) - 0.00259;
    const double D = 1.43 * a - 2.43 * b + c;
    double h = -0.214 * a + 1.21 * b - c;
    if (D != 0.0) {
        h = h / D;
    }
    f.h = h;
    f.g = (2.0 * h + 1.0) * b - 2.0 * (1.0 + h) * c;
    f.m = (1.0 + h) * (c + f.g);
    const double oneMinus = 1.0 - beta * cosTheta;
    const double F = oneMinus * oneMinus * oneMinus * oneMinus;
    if (F == 0.0) {
        return f;
    }
    f.T = T;
    f.F = F;
    f.prefactor = 8.87e-14 * z2;
    f.sin2 = sinTheta * sinTheta;
    f.angularY = cosTheta * cosTheta / F + 1.0;
    f.zero = false;
    return f;
}

double CXRayCrossSection::BremsstrahlungForPhoton(const SBremsstrahlungFactors& f, double photonEnergy_eV)
{
    if (f.zero) {
        return 0.0;
    }
    return PhotonTerm(f, RestEnergies(photonEnergy_eV));
}

void CXRayCrossSection::BremsstrahlungForPhotons(const SBremsstrahlungFactors& f, const double* photonRestEnergies,
                                                 int count, double* values)
{
    if (f.zero) {
        std::fill(values, values + std::max(count, 0), 0.0);
        return;
    }
    int k = 0;
#if KORVALIS_WIDE_VECTORS
    if (CWideVectors::Available()) {
        k = PhotonsEightAtATime(f, photonRestEnergies, count, values);
    }
#endif
    for (; k + 2 <= count; k += 2) {
        PhotonPair K;
        std::memcpy(&K, photonRestEnergies + k, sizeof K);
        const PhotonPair value = PhotonTerm(f, K);
        std::memcpy(values + k, &value, sizeof value);
    }
    for (; k < count; ++k) {
        values[k] = PhotonTerm(f, photonRestEnergies[k]);
    }
}

double CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann(double electronEnergy_eV, double photonEnergy_eV,
                                                                   int Z, double theta) const
{
    return BremsstrahlungForPhoton(BremsstrahlungFactors(electronEnergy_eV, Z, theta), photonEnergy_eV);
}

CXRayCrossSection::SIonisationShell CXRayCrossSection::IonisationShell(double edgeEnergy_eV, int shell)
{
    SIonisationShell s = ShellConstants(edgeEnergy_eV, shell);
    s.logBase = CFastPowers::Log(s.base);
    return s;
}

double CXRayCrossSection::ComputeIonisationCasnati(double electronEnergy_eV, double edgeEnergy_eV, int shell) const
{
    const SIonisationShell s = ShellConstants(edgeEnergy_eV, shell);
    return CasnatiOf(s, s.electrons * m_bohrRadiusSquared_nm2 * m_rydbergEnergySquared_keV2, electronEnergy_eV);
}

void CXRayCrossSection::ComputeIonisationsCasnati(const SIonisationShell& shell, const double* electronEnergies_eV,
                                                  int count, double* values) const
{
    const double prefactor = shell.electrons * m_bohrRadiusSquared_nm2 * m_rydbergEnergySquared_keV2;
    if (shell.edge_keV <= 0.0 || 1.0 + shell.epsilon == 0.0) {
        std::fill(values, values + std::max(count, 0), 0.0);
        return;
    }
#if KORVALIS_FAST_POWERS
    if (m_fastPowers) {
        CasnatiFourAtATime(shell, prefactor, electronEnergies_eV, count, values);
        return;
    }
#endif
    for (int k = 0; k < count; ++k) {
        values[k] = CasnatiOf(shell, prefactor, electronEnergies_eV[k]);
    }
}
