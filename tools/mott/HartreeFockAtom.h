#pragma once
// Self-consistent field of a free atom in the average-of-configuration
// Hartree-Fock approximation with a scalar-relativistic kinetic operator
// (zeroth-order regular approximation, ZORA), radial functions expanded in
// B-splines. Spin-orbit splitting is left out; every nl shell has one radial
// function.
#include "AtomicConfiguration.h"
#include "BSplineBasis.h"
#include "FermiNucleus.h"

#include <map>
#include <string>
#include <vector>

struct HartreeFockOptions {
    bool relativistic = true;   // ZORA kinetic operator, else p^2 / 2
    bool pointNucleus = false;  // -Z / r instead of the Fermi distribution
    int intervals = 150;
    int order = 8;
    int pointsPerInterval = 10;
    double rMax = 50.0;  // bohr
    int maxIterations = 500;
    double tolerance = 1e-5;        // orbital change at convergence
    bool openShellCoupling = true;  // off-diagonal Lagrange coupling closed/open shells of one l
};

class HartreeFockAtom
{
public:
    HartreeFockAtom(int z, double massNumber, std::vector<AtomicShell> shells, HartreeFockOptions options = {});

    // Runs the self-consistent field; throws std::runtime_error when it does
    // not converge.
    void Solve();

    int Iterations() const { return m_iterations; }
    double TotalEnergy() const { return m_totalEnergy; }  // hartree
    const std::vector<AtomicShell>& Shells() const { return m_shells; }
    const std::vector<double>& OrbitalEnergies() const { return m_energies; }
    double OrbitalValue(int shell, double r) const;  // P(r) = r R(r)

    // Radial electron density D(r) = 4 pi r^2 rho(r) = sum w P^2, electrons per bohr.
    double RadialDensity(double r) const;
    double MaxRadius() const { return m_options.rMax; }
    double NuclearPotential(double r) const;

private:
    struct ExchangeTerm {
        int shell;
        int k;
        double coefficient;
    };

    // Damped Fock matrices of the self-consistent field.
    struct FockHistory {
        std::map<int, std::vector<double>> closed;  // per l
        std::map<int, std::vector<double>> open;    // per open shell
        double damping = 0.5;
    };
    using Orbitals = std::vector<std::vector<double>>;  // coefficients per shell

    void InitialOrbitals();
    void GroupShellsByL();
    void DirectPotential(std::vector<double>& local, std::vector<double>& zora) const;
    void SolveShellsOfL(int l, const std::vector<double>& local, const std::vector<double>& zora,
                        FockHistory& history, Orbitals& next, double& energy);
    std::vector<double> SelfInteractionPotential(int l, int a) const;
    std::vector<double> OpenShellOperator(int l, int a, const std::vector<double>& f, const std::vector<double>& h,
                                          std::vector<double>& closedOperator, double& energy) const;
    void AddOpenShellCoupling(int l, int a, const std::vector<double>& dv,
                              std::vector<double>& closedOperator) const;
    void UpdateClosedShells(const std::vector<double>& closedOperator, const std::vector<int>& closed,
                            std::vector<double>& fockIn, double damping, Orbitals& next);
    std::vector<double> ClosedShellComplement(const std::vector<double>& fock, const std::vector<int>& closed,
                                              const Orbitals& next) const;
    void UpdateOpenShell(int a, const std::vector<double>& fa, const std::vector<int>& closed,
                         std::vector<double>& fockIn, double damping, Orbitals& next);
    double AcceptOrbitals(Orbitals& next);
    std::vector<ExchangeTerm> ExchangeTerms(int l) const;
    void BuildOneBody(int l, const std::vector<double>& localPotential, const std::vector<double>& zora,
                      std::vector<double>& f) const;
    void AddExchange(int l, std::vector<double>& f) const;
    void AddLocal(const std::vector<double>& potential, std::vector<double>& f) const;
    std::vector<double> YFunction(const std::vector<double>& product, int k) const;  // Y^k / r at the points
    double OverlapProduct(const std::vector<double>& a, const std::vector<double>& b) const;  // a^T S b
    double ShellOverlapChange(const std::vector<double>& a, const std::vector<double>& b) const;

    int m_z;
    std::vector<AtomicShell> m_shells;
    HartreeFockOptions m_options;
    FermiNucleus m_nucleus;
    BSplineBasis m_basis;
    int m_n;
    std::vector<double> m_overlap, m_cholesky;
    std::vector<double> m_nuclear;                    // at the quadrature points
    std::vector<std::vector<double>> m_coefficients;  // per shell
    std::vector<std::vector<double>> m_values;        // P at the quadrature points
    std::vector<double> m_energies;
    std::vector<std::vector<double>> m_powK, m_powInvK1;   // r^k, r^-(k+1) for k = 0..6
    std::map<int, std::vector<int>> m_closedOf, m_openOf;  // closed and open shells per l
    int m_iterations = 0;
    double m_totalEnergy = 0.0;
};

// Squared 3j symbol (l1 l2 l3; 0 0 0)^2.
double ThreeJZeroSquared(int l1, int l2, int l3);
