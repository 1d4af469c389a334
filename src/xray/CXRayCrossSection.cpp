#include "xray/CXRayCrossSection.h"

#include "data/PhysicalConstants.h"
#include "numerics/CBatchExp.h"
#include "numerics/CFastPowers.h"
#include "numerics/CWideVectors.h"
#include "numerics/FastPowerSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if KORVALIS_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace {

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

// The factors of the cross section that do not depend on the photon energy,
// for one (electron energy, element) pair or for several at a time: V is
// double, or a vector of doubles with the same operations lane by lane. T
// is the electron energy in rest energies and root the square root of T (T
// + 2); the exps of the five arguments of BremsstrahlungExpArguments come
// computed, the argument a of lane l at arguments[a * stride + l]. Every
// value is formed whatever the lane's case, and each case keeps what the
// definition sets before it stops: nothing for Z = 0; P and Q for T = 0; h,
// g and m too where (1 - beta cos theta)^4 is 0.
template <typename V>
struct FactorLanes {
    V T, P, Q, h, g, m, F, prefactor, sin2, angularY;
    V zero;  // not 0 where the cross section is 0 for every photon
};

template <typename V>
[[gnu::always_inline]] inline V Load(const double* values)
{
    if constexpr (sizeof(V) == sizeof(double)) {
        return *values;
    } else {
        V v;
        std::memcpy(&v, values, sizeof v);
        return v;
    }
}

// The exp of argument a, skipped (0) where the argument is greater than 709.
template <typename V>
[[gnu::always_inline]] inline V GuardedLanes(const double* arguments, const double* powers, int stride, int a)
{
    const V x = Load<V>(arguments + a * stride);
    const V power = Load<V>(powers + a * stride);
    return x > 709.0 ? V{} : power;
}

template <typename V>
[[gnu::always_inline]] inline void FactorsOfLanes(V T, V root, V z2, V cosTheta, V sinTheta, const double* arguments,
                                                  const double* powers, int stride, FactorLanes<V>& f)
{
    const auto guarded = [&](int a) __attribute__((always_inline))
    {
        return GuardedLanes<V>(arguments, powers, stride, a);
    };
    const V beta = root / (T + 1.0);
    const V y = 1703.0 * T / z2;
    const V A = guarded(0) - guarded(1);
    const V B = guarded(2) - guarded(3);
    const V P = 1.47 * B - 0.507 * A - 0.833;
    const V Q = 1.7 * B - 1.09 * A - 0.627;
    const V a = 0.22 - 0.0858 * guarded(4);
    const V b = 0.023 / (y + 0.75) + 0.067;
    const V c = 0.00776 / (y + 0.116) - 0.00259;
    const V D = 1.43 * a - 2.43 * b + c;
    const V h0 = -0.214 * a + 1.21 * b - c;
    const V h = D != 0.0 ? h0 / D : h0;
    const V g = (2.0 * h + 1.0) * b - 2.0 * (1.0 + h) * c;
    const V m = (1.0 + h) * (c + g);
    const V oneMinus = 1.0 - beta * cosTheta;
    const V F = oneMinus * oneMinus * oneMinus * oneMinus;
    const V angularY = cosTheta * cosTheta / F + 1.0;

    const V noZ = z2 == 0.0 ? V{} + 1.0 : V{};
    const V noT = T == 0.0 ? V{} + 1.0 : noZ;
    const V noF = F == 0.0 ? V{} + 1.0 : noT;
    f.P = noZ != 0.0 ? V{} : P;
    f.Q = noZ != 0.0 ? V{} : Q;
    f.h = noT != 0.0 ? V{} : h;
    f.g = noT != 0.0 ? V{} : g;
    f.m = noT != 0.0 ? V{} : m;
    f.T = noF != 0.0 ? V{} : T;
    f.F = noF != 0.0 ? V{} : F;
    f.prefactor = noF != 0.0 ? V{} : 8.87e-14 * z2;
    f.sin2 = noF != 0.0 ? V{} : sinTheta * sinTheta;
    f.angularY = noF != 0.0 ? V{} : angularY;
    f.zero = noF;
}

// Lane l of the lanes into one record.
template <typename V>
void StoreLane(const FactorLanes<V>& lanes, CXRayCrossSection::SBremsstrahlungFactors& f, int l = 0)
{
    const auto lane = [l](const V& v) {
        double values[sizeof(V) / sizeof(double)];
        std::memcpy(values, &v, sizeof v);
        return values[l];
    };
    f.zero = lane(lanes.zero) != 0.0;
    f.T = lane(lanes.T);
    f.P = lane(lanes.P);
    f.Q = lane(lanes.Q);
    f.h = lane(lanes.h);
    f.g = lane(lanes.g);
    f.m = lane(lanes.m);
    f.F = lane(lanes.F);
    f.prefactor = lane(lanes.prefactor);
    f.sin2 = lane(lanes.sin2);
    f.angularY = lane(lanes.angularY);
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

// BremsstrahlungFactorsOfMany eight pairs at a time; returns how many it
// formed (a multiple of 8).
KORVALIS_WIDE int FactorsEightAtATime(const CXRayCrossSection::SBremsstrahlungPairs& pairs, int count,
                                      CXRayCrossSection::SBremsstrahlungFactors* factors)
{
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const PhotonOctet E = Load<PhotonOctet>(pairs.energy_eV + k);
        const PhotonOctet T = E * 0.001 * 0.001956936;
        const PhotonOctet root = _mm512_maskz_sqrt_pd(0xFF, T * (T + 2.0));
        PhotonOctet z2;
        for (int l = 0; l < 8; ++l) {
            z2[l] = static_cast<double>(pairs.Z[k + l] * pairs.Z[k + l]);
        }
        FactorLanes<PhotonOctet> lanes;
        FactorsOfLanes<PhotonOctet>(T, root, z2, Load<PhotonOctet>(pairs.cosTheta + k),
                                    Load<PhotonOctet>(pairs.sinTheta + k), pairs.arguments + k, pairs.powers + k,
                                    pairs.stride, lanes);
        for (int l = 0; l < 8; ++l) {
            StoreLane(lanes, factors[k + l], l);
        }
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

#if KORVALIS_WIDE_VECTORS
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
KORVALIS_FOUR_LANES void CasnatiFourAtATime(const CXRayCrossSection::SIonisationShell& shell, double prefactor,
                                            const double* energies_eV, int count, double* values)
{
    SCasnatiBlock b;
    const auto load = [](const double* p) KORVALIS_FOUR_LANES {
        Quad v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto store = [](double* p, Quad v) KORVALIS_FOUR_LANES { std::memcpy(p, &v, sizeof v); };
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
            const unsigned psiSure = fastpowers::Four::Bits(fastpowers::PowFour(c.exponent, shell.logBase, power));
            store(b.psi + k, power);
            const unsigned bracketSure = fastpowers::Four::Bits(fastpowers::ThreeHalvesFour(c.bracket, power));
            store(b.bracketPower + k, power);
            for (int lane = 0; lane < 4; ++lane) {
                b.unsurePsi[psiListed] = k + lane;
                psiListed += static_cast<int>((psiSure >> lane & 1) ^ 1);
                b.unsurePower[powerListed] = k + lane;
                powerListed += static_cast<int>((bracketSure >> lane & 1) ^ 1);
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
    const double T = RestEnergies(electronEnergy_eV);
    const double root = std::sqrt(T * (T + 2.0));
    FactorLanes<double> lanes;
    FactorsOfLanes<double>(T, root, static_cast<double>(Z * Z), cosTheta, sinTheta, arguments, powers, 1, lanes);
    SBremsstrahlungFactors f;
    StoreLane(lanes, f);
    return f;
}

void CXRayCrossSection::BremsstrahlungFactorsOfMany(const SBremsstrahlungPairs& pairs, int count,
                                                    SBremsstrahlungFactors* factors)
{
    int k = 0;
#if KORVALIS_WIDE_VECTORS
    if (CWideVectors::Available()) {
        k = FactorsEightAtATime(pairs, count, factors);
    }
#endif
    for (; k < count; ++k) {
        double arguments[BremsstrahlungExpCount];
        double powers[BremsstrahlungExpCount];
        for (int a = 0; a < BremsstrahlungExpCount; ++a) {
            arguments[a] = pairs.arguments[a * pairs.stride + k];
            powers[a] = pairs.powers[a * pairs.stride + k];
        }
        factors[k] = BremsstrahlungFactors(pairs.energy_eV[k], pairs.Z[k], pairs.cosTheta[k], pairs.sinTheta[k],
                                           arguments, powers);
    }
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
#if KORVALIS_WIDE_VECTORS
    if (m_fastPowers) {
        CasnatiFourAtATime(shell, prefactor, electronEnergies_eV, count, values);
        return;
    }
#endif
    for (int k = 0; k < count; ++k) {
        values[k] = CasnatiOf(shell, prefactor, electronEnergies_eV[k]);
    }
}
