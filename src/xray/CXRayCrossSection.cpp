#include "xray/CXRayCrossSection.h"

#include "data/PhysicalConstants.h"
#include "xray/CWideVectors.h"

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
