#include "xray/CXRayCrossSection.h"

#include "data/PhysicalConstants.h"
#include "xray/CWideVectors.h"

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

}  // namespace

CXRayCrossSection::CXRayCrossSection(std::int8_t bremsstrahlungModel, std::int8_t ionisationModel)
{
    const Bremsstrahlung bremsstrahlungRoutines[2] = {&CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann,
                                                      &CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann};
    const Ionisation ionisationRoutines[2] = {&CXRayCrossSection::ComputeIonisationCasnati,
                                              &CXRayCrossSection::ComputeIonisationCasnati};
    m_computeBremsstrahlung = bremsstrahlungRoutines[bremsstrahlungModel == 1 ? 0 : 1];
    m_computeIonisation = ionisationRoutines[ionisationModel == 1 ? 0 : 1];
    m_bohrRadiusSquared_nm2 = PhysicalConstants::BohrRadius * PhysicalConstants::BohrRadius;
    m_rydbergEnergySquared_keV2 = PhysicalConstants::RydbergEnergy * PhysicalConstants::RydbergEnergy;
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

double CXRayCrossSection::ComputeIonisationCasnati(double electronEnergy_eV, double edgeEnergy_eV, int shell) const
{
    const double ek = electronEnergy_eV * 0.001;
    const double eck = edgeEnergy_eV * 0.001;
    const double n = 2.0 * (shell + 1);
    if (eck <= 0.0 || ek <= eck) {
        return 0.0;
    }
    const double U = ek / eck;
    const double epsilon = eck * 0.0019569471;
    const double t = ek * 0.0019569471;
    if (1.0 + epsilon == 0.0) {
        return 0.0;
    }
    const double psi = std::pow(eck / PhysicalConstants::RydbergEnergy, -0.0318 + 0.316 / U - 0.1135 / (U * U));
    const double onePlusEpsilon2 = (1.0 + epsilon) * (1.0 + epsilon);
    const double bracket =
        (t + epsilon) * (t + 2.0) * onePlusEpsilon2 / (t * (t + 2.0) * onePlusEpsilon2 + epsilon * (epsilon + 2.0));
    const double tRatio = (1.0 + t) / (1.0 + epsilon);
    const double f = std::pow(bracket, 1.5) * tRatio * tRatio * (2.0 + epsilon) / (2.0 + t);
    const double w = -1.736 / U + 0.317 / (U * U);
    if (w > 709.0) {
        return 0.0;
    }
    const double phi = 10.57 * std::exp(w);
    return n * m_bohrRadiusSquared_nm2 * m_rydbergEnergySquared_keV2 * f * phi * psi * std::log(U) / (ek * eck);
}
