#pragma once

// Options and result records of an X-ray run point for the X-ray tests and the
// X-ray benchmark: a bulk specimen with its mean density, a beam with X-rays on,
// and element records shaped as the X-ray result set-up shapes them.

#include "data/ElementData.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "xray/CXRayFractionLine.h"
#include "xray/SResultXRay.h"

#include "PureElementSpecimen.h"

#include <string>
#include <utility>
#include <vector>

constexpr double Pi = 3.14159265358979323846;
inline const std::string Tabulated = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";

inline SOptionSpecimen Specimen(const std::vector<std::pair<int, double>>& composition, double density)
{
    SOptionSpecimen specimen = BulkSpecimen(composition);
    specimen.Region[0].MeanDensity = density;
    return specimen;
}

// Element records as the X-ray result set-up shapes them: a shell where its edge
// lies below the incident energy, a line where it has an energy and a positive
// fraction.
inline SResultXRay Record(const SOptionSpecimen& specimen, double incidentEnergy)
{
    const CXRayFractionLine fraction;
    SResultXRay record;
    record.NbRegion = specimen.NbRegion;
    record.Region.resize(specimen.Region.size());
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        for (const SElement& source : specimen.Region[r].Element) {
            SXRayElement e;
            e.Z = source.Z;
            const int z = source.Z - 1;
            const auto line = [&](int index, double f) { return LineEnergy[index][z] > 0.0 && f > 0.0; };
            e.HasK = EdgeEnergyK[z] > 0.0 && EdgeEnergyK[z] < incidentEnergy;
            e.HasKa1 = line(LineEnergyKa1, fraction.ComputeKLineFraction(source.Z, LineCodeKa1));
            e.HasKa2 = line(LineEnergyKa2, fraction.ComputeKLineFraction(source.Z, LineCodeKa2));
            e.HasKb1 = line(LineEnergyKb1, fraction.ComputeKLineFraction(source.Z, LineCodeKb1));
            e.HasKb2 = line(LineEnergyKb2, fraction.ComputeKLineFraction(source.Z, LineCodeKb2));
            e.HasL = EdgeEnergyL3[z] > 0.0 && EdgeEnergyL3[z] < incidentEnergy;
            e.HasLa = line(LineEnergyLa, fraction.ComputeLLineFraction(source.Z, LineCodeLa));
            e.HasLb1 = line(LineEnergyLb1, fraction.ComputeLLineFraction(source.Z, LineCodeLb1));
            e.HasLb2 = line(LineEnergyLb2, fraction.ComputeLLineFraction(source.Z, LineCodeLb2));
            e.HasLg = line(LineEnergyLg, fraction.ComputeLLineFraction(source.Z, LineCodeLg));
            e.HasM = EdgeEnergyM5[z] > 0.0 && EdgeEnergyM5[z] < incidentEnergy;
            e.HasMa = LineEnergy[LineEnergyMa][z] > 0.0;
            record.Region[r].Characteristic.Element.push_back(e);
        }
        record.Region[r].Characteristic.NbElement =
            static_cast<std::uint32_t>(record.Region[r].Characteristic.Element.size());
    }
    return record;
}

inline SOptionSimulation XRayBeam(double energy, double detectorTheta = 55.0 * Pi / 180.0)
{
    SOptionSimulation simulation = NormalBeam(energy);
    simulation.XRayCompute = true;
    simulation.XRayComputeBackground = true;
    simulation.XRayComputeCharacteristic = true;
    simulation.AngleThetaDetector = detectorTheta;
    return simulation;
}

inline SOptionAdvanced Windows(int count)
{
    SOptionAdvanced advanced;
    advanced.NbWindow.m_value = count;
    return advanced;
}
