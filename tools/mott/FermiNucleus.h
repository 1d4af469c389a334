#pragma once
// Electrostatic potential energy of an electron in the field of a nucleus
// with a two-parameter Fermi charge distribution, in hartree atomic units.
#include <vector>

class FermiNucleus
{
public:
    // z: nuclear charge, massNumber: A (may be an atomic weight).
    FermiNucleus(int z, double massNumber);

    double Potential(double r) const;                 // hartree (negative), r in bohr
    double HalfDensityRadius() const { return m_c; }  // bohr
    double Diffuseness() const { return m_a; }        // bohr

private:
    int m_z;
    double m_c, m_a;
    double m_logFirst, m_logStep, m_rOut;
    std::vector<double> m_rV;  // r V(r) on a logarithmic grid up to m_rOut
};
