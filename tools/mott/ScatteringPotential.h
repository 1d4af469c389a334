#pragma once
// Potential energy of a projectile electron in the field of a free atom:
// Fermi nucleus, the atom's electron cloud (electrostatic), and the local
// exchange correction of Furness and McCarthy, on a logarithmic radial grid.
#include <functional>
#include <vector>

class HartreeFockAtom;
class FermiNucleus;

class ScatteringPotential
{
public:
    // radialDensity: D(r) = 4 pi r^2 rho(r), electrons per bohr, normalised
    // here to `electrons`; nuclearPotential: hartree. rMax: bohr.
    ScatteringPotential(const std::function<double(double)>& radialDensity, double electrons,
                        const std::function<double(double)>& nuclearPotential, double rMax);
    static ScatteringPotential FromAtom(const HartreeFockAtom& atom, int z);

    // Exchange correction for a projectile of kinetic energy E (hartree);
    // E < 0 switches it off (static potential only).
    void SetEnergy(double kineticEnergy);

    double operator()(double r) const;  // total potential energy, hartree
    double StaticPotential(double r) const;
    double Density(double r) const;                   // electrons per bohr^3
    double CutoffRadius() const { return m_cutoff; }  // potential is 0 beyond

    // Test use: a pure screened Coulomb potential -Z exp(-r/a) / r.
    static ScatteringPotential ScreenedCoulomb(double z, double screeningLength, double rMax);

private:
    ScatteringPotential() = default;
    double Interpolate(const std::vector<double>& values, double r) const;
    void FindCutoff();

    double m_logFirst = 0.0, m_logStep = 0.0;
    std::vector<double> m_r, m_rStatic, m_density, m_rTotal;
    double m_cutoff = 0.0;
};
