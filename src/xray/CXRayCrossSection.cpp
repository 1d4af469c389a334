#include "xray/CXRayCrossSection.h"

#include "data/PhysicalConstants.h"
#include "numerics/CBatchExp.h"
#include "numerics/CBatchCosSin.h"
#include "numerics/CBatchPow.h"
#include "numerics/CWideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The cross section of photons of K rest energies, for factors that are not
// zero: V is double for one photon, or a vector of doubles for several at a
// time with the same operations lane by lane. The term m / den - g is formed
// whatever den is and dropped where den is 0, without a branch. The vectors
// pass by reference, so that no vector passes by value between functions
// built for different instructions.
template <typename V>
[[gnu::always_inline]] inline void PhotonTerm(const CXRayCrossSection::SBremsstrahlungFactors& f, const V& K,
                                              V& value)
{
    const V ratio = K / f.T;
    const V x = ratio - 0.135;
    const V Ix = f.P * x + 0.252 - f.Q * x * x;
    const V den = ratio + f.h;
    const V term = f.m / den - f.g;
    const V Iy = den != 0.0 ? term : V{};
    value = f.prefactor / (K * f.T) * (Ix * f.sin2 / f.F + Iy * f.angularY);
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
        PhotonOctet value;
        PhotonTerm(f, K, value);
        std::memcpy(values + k, &value, sizeof value);
    }
    return k;
}
#endif

// The Casnati cross section in two halves around its powers, exp and log.
// ek: electron energy in keV, above the edge.
struct SCasnatiTerms {
    double U;
    double t;         // electron energy in rest energies
    double exponent;  // of psi = base^exponent
    double bracket;   // raised to 1.5
    double tRatio;
    double w;  // of phi = 10.57 exp(w)
};

SCasnatiTerms CasnatiTerms(const CXRayCrossSection::SIonisationShell& shell, double ek)
{
    const double epsilon = shell.epsilon;
    const double onePlusEpsilon2 = shell.onePlusEpsilon2;
    SCasnatiTerms c;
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
double CasnatiValue(const CXRayCrossSection::SIonisationShell& shell, double prefactor, double ek,
                    const SCasnatiTerms& c, double bracketPower, double psi, double expW, double logU)
{
    const double f = bracketPower * c.tRatio * c.tRatio * (2.0 + shell.epsilon) / (2.0 + c.t);
    const double phi = 10.57 * expW;
    return prefactor * f * phi * psi * logU / (ek * shell.edge_keV);
}

double CasnatiOf(const CXRayCrossSection::SIonisationShell& shell, double prefactor, double electronEnergy_eV)
{
    const double ek = electronEnergy_eV * 0.001;
    if (shell.edge_keV <= 0.0 || ek <= shell.edge_keV || 1.0 + shell.epsilon == 0.0) {
        return 0.0;
    }
    const SCasnatiTerms c = CasnatiTerms(shell, ek);
    if (c.w > 709.0) {
        return 0.0;
    }
    double bracketPower;
    double psi;
    double expW;
    CBatchPow::ComputeThreeHalves(&c.bracket, 1, &bracketPower);
    CBatchPow::Compute(shell.base, &c.exponent, 1, &psi);
    CBatchExp::Compute(&c.w, 1, &expW);
    return CasnatiValue(shell, prefactor, ek, c, bracketPower, psi, expW, std::log(c.U));
}

// The values of a block of energies above the edge, packed.
struct SCasnatiBlock {
    static constexpr int Size = 64;
    SCasnatiTerms terms[Size];
    double ek[Size], exponent[Size], bracket[Size], w[Size];
    double psi[Size], bracketPower[Size], expW[Size];
    int at[Size];
};

// CasnatiOf over an array, a block at a time: the energies above the edge
// packed (the others 0), their terms, then each power, the exps and the
// logarithms of the block as one batch, then the values.
void CasnatiOfMany(const CXRayCrossSection::SIonisationShell& shell, double prefactor, const double* energies_eV,
                   int count, double* values)
{
    SCasnatiBlock b;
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
        for (int k = 0; k < n; ++k) {
            b.terms[k] = CasnatiTerms(shell, b.ek[k]);
            b.exponent[k] = b.terms[k].exponent;
            b.bracket[k] = b.terms[k].bracket;
            b.w[k] = b.terms[k].w;
        }
        CBatchPow::Compute(shell.base, b.exponent, n, b.psi);
        CBatchPow::ComputeThreeHalves(b.bracket, n, b.bracketPower);
        CBatchExp::Compute(b.w, n, b.expW);
        for (int k = 0; k < n; ++k) {
            const SCasnatiTerms& c = b.terms[k];
            values[b.at[k]] = c.w > 709.0 ? 0.0
                                          : CasnatiValue(shell, prefactor, b.ek[k], c, b.bracketPower[k], b.psi[k],
                                                         b.expW[k], std::log(c.U));
        }
    }
}

}  // namespace

CXRayCrossSection::CXRayCrossSection(std::int8_t bremsstrahlungModel, std::int8_t ionisationModel)
{
    const Bremsstrahlung bremsstrahlungRoutines[2] = {&CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann,
                                                      &CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann};
    const Factors factorRoutines[2] = {&CXRayCrossSection::BremsstrahlungFactorsKirkpatrickWiedmann,
                                       &CXRayCrossSection::BremsstrahlungFactorsKirkpatrickWiedmann};
    const Ionisation ionisationRoutines[2] = {&CXRayCrossSection::ComputeIonisationCasnati,
                                              &CXRayCrossSection::ComputeIonisationCasnati};
    const Ionisations ionisationsRoutines[2] = {&CXRayCrossSection::ComputeIonisationsCasnati,
                                                &CXRayCrossSection::ComputeIonisationsCasnati};
    m_computeBremsstrahlung = bremsstrahlungRoutines[bremsstrahlungModel == 1 ? 0 : 1];
    m_bremsstrahlungFactors = factorRoutines[bremsstrahlungModel == 1 ? 0 : 1];
    m_computeIonisation = ionisationRoutines[ionisationModel == 1 ? 0 : 1];
    m_computeIonisations = ionisationsRoutines[ionisationModel == 1 ? 0 : 1];
    m_bohrRadiusSquared_nm2 = PhysicalConstants::BohrRadius * PhysicalConstants::BohrRadius;
    m_rydbergEnergySquared_keV2 = PhysicalConstants::RydbergEnergy * PhysicalConstants::RydbergEnergy;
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

// Every value is formed whatever the case, and each case keeps what the
// definition sets before it stops: nothing for Z = 0; P and Q for T = 0; h,
// g and m too where (1 - beta cos theta)^4 is 0. An exp whose argument is
// greater than 709 counts as 0.
CXRayCrossSection::SBremsstrahlungFactors CXRayCrossSection::BremsstrahlungFactorsKirkpatrickWiedmann(
    double electronEnergy_eV, int Z, double cosTheta, double sinTheta, const double* arguments, const double* powers)
{
    const auto guarded = [&](int a) { return arguments[a] > 709.0 ? 0.0 : powers[a]; };
    const double T = RestEnergies(electronEnergy_eV);
    const double z2 = static_cast<double>(Z * Z);
    const double beta = std::sqrt(T * (T + 2.0)) / (T + 1.0);
    const double y = 1703.0 * T / z2;
    const double A = guarded(0) - guarded(1);
    const double B = guarded(2) - guarded(3);
    const double a = 0.22 - 0.0858 * guarded(4);
    const double b = 0.023 / (y + 0.75) + 0.067;
    const double c = 0.00776 / (y + 0.116) - 0.00259;
    const double D = 1.43 * a - 2.43 * b + c;
    const double h0 = -0.214 * a + 1.21 * b - c;
    const double h = D != 0.0 ? h0 / D : h0;
    const double oneMinus = 1.0 - beta * cosTheta;

    SBremsstrahlungFactors f;
    if (z2 == 0.0) {
        return f;
    }
    f.P = 1.47 * B - 0.507 * A - 0.833;
    f.Q = 1.7 * B - 1.09 * A - 0.627;
    if (T == 0.0) {
        return f;
    }
    f.h = h;
    f.g = (2.0 * h + 1.0) * b - 2.0 * (1.0 + h) * c;
    f.m = (1.0 + h) * (c + f.g);
    const double F = oneMinus * oneMinus * oneMinus * oneMinus;
    if (F == 0.0) {
        return f;
    }
    f.zero = false;
    f.T = T;
    f.F = F;
    f.prefactor = 8.87e-14 * z2;
    f.sin2 = sinTheta * sinTheta;
    f.angularY = cosTheta * cosTheta / F + 1.0;
    return f;
}

double CXRayCrossSection::BremsstrahlungForPhoton(const SBremsstrahlungFactors& f, double photonEnergy_eV)
{
    if (f.zero) {
        return 0.0;
    }
    double value;
    PhotonTerm(f, RestEnergies(photonEnergy_eV), value);
    return value;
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
        PhotonPair value;
        PhotonTerm(f, K, value);
        std::memcpy(values + k, &value, sizeof value);
    }
    for (; k < count; ++k) {
        PhotonTerm(f, photonRestEnergies[k], values[k]);
    }
}

double CXRayCrossSection::ComputeBremsstrahlungKirkpatrickWiedmann(double electronEnergy_eV, double photonEnergy_eV,
                                                                   int Z, double theta) const
{
    double arguments[BremsstrahlungExpCount];
    double powers[BremsstrahlungExpCount];
    BremsstrahlungExpArguments(electronEnergy_eV, Z, arguments);
    CBatchExp::Compute(arguments, BremsstrahlungExpCount, powers);
    double cosTheta;
    double sinTheta;
    CBatchCosSin::Compute(&theta, 1, &cosTheta, &sinTheta);
    return BremsstrahlungForPhoton(
        BremsstrahlungFactorsKirkpatrickWiedmann(electronEnergy_eV, Z, cosTheta, sinTheta, arguments, powers),
        photonEnergy_eV);
}

CXRayCrossSection::SIonisationShell CXRayCrossSection::IonisationShell(double edgeEnergy_eV, int shell)
{
    SIonisationShell s;
    s.edge_keV = edgeEnergy_eV * 0.001;
    s.electrons = 2.0 * (shell + 1);
    s.epsilon = s.edge_keV * 0.0019569471;
    s.onePlusEpsilon2 = (1.0 + s.epsilon) * (1.0 + s.epsilon);
    s.base = s.edge_keV / PhysicalConstants::RydbergEnergy;
    return s;
}

double CXRayCrossSection::ComputeIonisationCasnati(double electronEnergy_eV, double edgeEnergy_eV, int shell) const
{
    const SIonisationShell s = IonisationShell(edgeEnergy_eV, shell);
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
    CasnatiOfMany(shell, prefactor, electronEnergies_eV, count, values);
}
