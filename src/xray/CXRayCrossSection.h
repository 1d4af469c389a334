#pragma once

#include <cstdint>

// Cross sections of X-ray production:
//  - bremsstrahlung, differential in photon energy and emission angle: the fit of
//    Kirkpatrick and Wiedmann (Phys. Rev. 67 (1945) 321) in the angular form of
//    Statham (X-Ray Spectrom. 5 (1976) 154), per unit of the photon energy in
//    electron rest energies;
//  - inner-shell ionisation of the K, L and M shells: Casnati, Tartari and
//    Baraldi (J. Phys. B 15 (1982) 155) with their relativistic factor, in nm2.
// Energies enter in eV. The model codes pick the routines once; every code
// selects these two.
class CXRayCrossSection
{
public:
    CXRayCrossSection(std::int8_t bremsstrahlungModel, std::int8_t ionisationModel);

    // Electron energy E and photon energy k in eV, atomic number Z, emission
    // angle theta (radians) between the electron direction and the photon.
    double ComputeBremsstrahlung(double electronEnergy_eV, double photonEnergy_eV, int Z, double theta) const
    {
        return (this->*m_computeBremsstrahlung)(electronEnergy_eV, photonEnergy_eV, Z, theta);
    }

    // Electron energy and edge energy in eV; shell 0 K, 1 L, 2 M. nm2.
    double ComputeIonisation(double electronEnergy_eV, double edgeEnergy_eV, int shell) const
    {
        return (this->*m_computeIonisation)(electronEnergy_eV, edgeEnergy_eV, shell);
    }

    // What the ionisation of one shell needs besides the electron energy,
    // prepared once per shell (IonisationShell): the edge and the factors
    // that depend on it and the shell alone, with the values the cross
    // section computes from them.
    struct SIonisationShell {
        double edge_keV = 0.0;
        double electrons = 2.0;        // 2 (shell + 1)
        double epsilon = 0.0;          // edge in electron rest energies
        double onePlusEpsilon2 = 1.0;  // (1 + epsilon)^2
        double base = 0.0;             // edge / Rydberg energy, raised to a power of U
    };
    // Edge energy in eV; shell 0 K, 1 L, 2 M.
    static SIonisationShell IonisationShell(double edgeEnergy_eV, int shell);
    // values[k] = ComputeIonisation(electronEnergies_eV[k], edge, shell) for
    // k < count, with the same bits, for a prepared shell: a block of
    // energies at a time, with its powers and exps each as one batch
    // (CBatchPow, CBatchExp). The arrays must not overlap.
    void ComputeIonisations(const SIonisationShell& shell, const double* electronEnergies_eV, int count,
                            double* values) const
    {
        (this->*m_computeIonisations)(shell, electronEnergies_eV, count, values);
    }

    double ComputeBremsstrahlungKirkpatrickWiedmann(double electronEnergy_eV, double photonEnergy_eV, int Z,
                                                    double theta) const;
    double ComputeIonisationCasnati(double electronEnergy_eV, double edgeEnergy_eV, int shell) const;
    void ComputeIonisationsCasnati(const SIonisationShell& shell, const double* electronEnergies_eV, int count,
                                   double* values) const;

    // The Kirkpatrick-Wiedmann cross section in two halves, for callers that
    // evaluate many photon energies for one electron energy, element and angle:
    // the factors that do not depend on the photon energy, then the value for a
    // photon energy. Together they are ComputeBremsstrahlungKirkpatrickWiedmann,
    // operation for operation, so both give the same bits.
    struct SBremsstrahlungFactors {
        bool zero = true;  // the cross section is 0 for every photon energy
        double T = 0.0;    // electron kinetic energy in rest energies
        double P = 0.0;
        double Q = 0.0;
        double h = 0.0;
        double g = 0.0;
        double m = 0.0;
        double F = 0.0;          // (1 - beta cos theta)^4
        double prefactor = 0.0;  // 8.87e-14 Z^2
        double sin2 = 0.0;       // sin^2 theta
        double angularY = 0.0;   // cos^2 theta / F + 1
    };
    // The factors need five exps: BremsstrahlungExpArguments gives their
    // arguments, and BremsstrahlungFactors takes them with their exps
    // (powers, from CBatchExp), so that a caller may compute the exps of many
    // (electron energy, element) pairs at once. cosTheta and sinTheta are the
    // values CBatchCosSin gives for the emission angle.
    // The factors of the model the codes chose.
    static constexpr int BremsstrahlungExpCount = 5;
    static void BremsstrahlungExpArguments(double electronEnergy_eV, int Z, double* arguments);
    SBremsstrahlungFactors BremsstrahlungFactors(double electronEnergy_eV, int Z, double cosTheta, double sinTheta,
                                                 const double* arguments, const double* powers) const
    {
        return m_bremsstrahlungFactors(electronEnergy_eV, Z, cosTheta, sinTheta, arguments, powers);
    }
    static SBremsstrahlungFactors BremsstrahlungFactorsKirkpatrickWiedmann(double electronEnergy_eV, int Z,
                                                                           double cosTheta, double sinTheta,
                                                                           const double* arguments,
                                                                           const double* powers);
    static double BremsstrahlungForPhoton(const SBremsstrahlungFactors& factors, double photonEnergy_eV);
    // BremsstrahlungForPhoton for count photons given in electron rest
    // energies (RestEnergies of their energies in eV), into values; the same
    // bits, computed several photons at a time.
    static void BremsstrahlungForPhotons(const SBremsstrahlungFactors& factors, const double* photonRestEnergies,
                                         int count, double* values);
    // Energy in eV to keV and then to electron rest energies, as the cross
    // section takes it (0.001956936 = 1 / 511.003 keV).
    static double RestEnergies(double energy_eV) { return energy_eV * 0.001 * 0.001956936; }

    double BohrRadiusSquared_nm2() const { return m_bohrRadiusSquared_nm2; }
    double RydbergEnergySquared_keV2() const { return m_rydbergEnergySquared_keV2; }

private:
    using Bremsstrahlung = double (CXRayCrossSection::*)(double, double, int, double) const;
    using Ionisation = double (CXRayCrossSection::*)(double, double, int) const;
    using Ionisations = void (CXRayCrossSection::*)(const SIonisationShell&, const double*, int, double*) const;
    using Factors = SBremsstrahlungFactors (*)(double, int, double, double, const double*, const double*);

    Bremsstrahlung m_computeBremsstrahlung;
    Ionisation m_computeIonisation;
    Ionisations m_computeIonisations;
    Factors m_bremsstrahlungFactors;
    double m_bohrRadiusSquared_nm2;
    double m_rydbergEnergySquared_keV2;
};
