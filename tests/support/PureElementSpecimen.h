#pragma once

// Options of a bulk specimen of one or more elements, filled as the specimen
// editor fills them (mean ionisation potential after Berger and Seltzer, the
// Joy-Luo k, atomic densities of the mixture), and the physics options of a
// plain run. Used by the electron tests and the walk benchmark.

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "data/RoundDecimal.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"

#include <cmath>
#include <utility>
#include <vector>

inline SElement ElementForSpecimen(int z, double weightFraction, double atomicFraction)
{
    SElement e;
    e.Symbol = std::string(ElementSymbols[z - 1]);
    e.Z = z;
    e.WeightFraction = weightFraction;
    e.AtomicFraction = atomicFraction;
    e.Density = ElementDensity[z - 1];
    e.AtomicMass = ElementAtomicMass[z - 1];
    e.J = RoundDecimal(z <= 13 ? 11.5 * z : 9.76 * z + 58.8 / std::pow(z, 0.19), 5);
    e.K = RoundDecimal(0.734 * std::pow(z, 0.037), 5);
    return e;
}

// A bulk specimen (surface z = 0, 2e10 nm deep) of one region with the given
// (Z, weight fraction) pairs; atomic fractions and atomic densities follow
// from the weight fractions and the mixture density.
inline SOptionSpecimen BulkSpecimen(const std::vector<std::pair<int, double>>& composition)
{
    SRegion region;
    double inverseDensity = 0.0, moles = 0.0;
    for (const auto& [z, w] : composition) {
        inverseDensity += w / ElementDensity[z - 1];
        moles += w / ElementAtomicMass[z - 1];
    }
    const double density = 1.0 / inverseDensity;
    for (const auto& [z, w] : composition) {
        SElement e = ElementForSpecimen(z, w, w / ElementAtomicMass[z - 1] / moles);
        e.AtomicDensity = density * w * PhysicalConstants::AvogadroNumber / e.AtomicMass;
        region.Element.push_back(e);
    }
    region.NbElement = static_cast<std::int32_t>(region.Element.size());
    region.hXMinRegion = region.hYMinRegion = -1e10;
    region.hXMaxRegion = region.hYMaxRegion = 1e10;
    region.hZMinRegion = -2e10;
    SOptionSpecimen specimen;
    specimen.hXMinSpecimen = specimen.hYMinSpecimen = -1e10;
    specimen.hXMaxSpecimen = specimen.hYMaxSpecimen = 1e10;
    specimen.hZMinSpecimen = -2e10;
    specimen.hZMaxSpecimen = 0.0;
    specimen.Region.push_back(region);
    specimen.NbRegion = 1;
    return specimen;
}

inline SOptionSpecimen PureElementSpecimen(int z) { return BulkSpecimen({{z, 1.0}}); }

inline SOptionSimulation NormalBeam(double energy_eV)
{
    SOptionSimulation s;
    s.IncidentEnergy = energy_eV;
    s.BeamDiameter = 10.0;
    return s;
}

// Seed -1, ran3, 50 eV minimum energy, the given elastic models.
inline SOptionPhysicsModel PhysicsModels(int typeTotal, int typePartial)
{
    SOptionPhysicsModel p;
    p.TypeTotalCrossSection = static_cast<std::int8_t>(typeTotal);
    p.TypePartialCrossSection = static_cast<std::int8_t>(typePartial);
    p.TypeRandomGenerator = 5;
    p.Idum = -1;
    p.MinimumElectronEnergy = 50.0;
    return p;
}
