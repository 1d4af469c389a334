/*
 * Gathers the inputs that the electron result handle tests share, so each test states only what
 * sets it apart. The option builders return values that a test may change further before passing
 * them on: a distribution set with everything on, a simulation of a chosen size and energy, a
 * one-region specimen, and a general result aimed at a folder. The reading helpers turn a written
 * result file back into lines and tab-separated cells for comparison. TempFolder gives each test
 * of that fixture its own folder to write into.
 */
#pragma once

#include "options/SOptionResultDistribution.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "results/SResultGeneral.h"
#include "support/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// Options and folders shared by the tests of the electron result handles.
namespace ResultHandleTest {

// Every electron distribution on, with the default channel counts.
inline SOptionResultDistribution AllDistributions()
{
    // Each Compute flag is set beside its channel count; the lateral energy-loss distribution gets
    // no count here and keeps the default of SOptionResultDistribution.
    SOptionResultDistribution o;
    o.ComputeBSEDistribution = true;
    o.NbBSEDepth = 200;
    o.ComputeBSEDepth = true;
    o.NbBSERadial = 200;
    o.ComputeBSERadial = true;
    o.NbBSESpatial = 50;
    o.ComputeBSESpatial = true;
    o.NbBSELateral = 50;
    o.ComputeBSELateral = true;
    o.NbBSEEnergy = 50;
    o.ComputeBSEEnergy = true;
    o.NbBSEAngular = 200;
    o.ComputeBSEAngular = true;
    o.ComputeEnergyLossDistribution = true;
    o.NbEnergyLossDepth = 200;
    o.ComputeEnergyLossDepth = true;
    o.NbEnergyLossRadial = 200;
    o.ComputeEnergyLossRadial = true;
    o.NbEnergyLossSpatial = 50;
    o.ComputeEnergyLossSpatial = true;
    o.ComputeEnergyLossLateral = true;
    o.ComputeElectronDistribution = true;
    o.NbElectronDepth = 200;
    o.ComputeElectronDepth = true;
    o.NbElectronRadial = 200;
    o.ComputeElectronRadial = true;
    o.NbElectronLateral = 50;
    o.ComputeElectronLateral = true;
    o.NbElectronSpatial = 50;
    o.ComputeElectronSpatial = true;
    return o;
}

inline SOptionSimulation Simulation(int nbElectron, double energy_eV = 20000.0)
{
    SOptionSimulation s;
    s.IncidentEnergy = energy_eV;
    s.NbElectron = nbElectron;
    // The beam current is the same for every case, so only the electron count and energy vary
    // between tests.
    s.BeamCurrent = 1e-9;
    return s;
}

// A specimen of one region with the given elements (atomic number, weight fraction).
inline SOptionSpecimen Specimen(const std::vector<std::pair<int, double>>& elements)
{
    SOptionSpecimen specimen;
    SRegion region;
    for (const auto& [z, w] : elements) {
        SElement element;
        element.Z = z;
        element.WeightFraction = w;
        region.Element.push_back(element);
    }
    // The counts are taken from the vectors so they always agree with them; Specimen({}) gives one
    // region of zero elements.
    region.NbElement = static_cast<int>(region.Element.size());
    specimen.Region.push_back(region);
    specimen.NbRegion = 1;
    return specimen;
}

// Copper as Specimen gives it, with the bottom of a bulk specimen.
inline SOptionSpecimen BulkCopper()
{
    SOptionSpecimen specimen = Specimen({{29, 1.0}});
    // Only the bottom of the specimen changes; the element stays as Specimen sets it.
    specimen.hZMinSpecimen = BulkSpecimenBottom_nm;
    return specimen;
}

inline SResultGeneral General(const std::string& folder, double range_nm)
{
    SResultGeneral g;
    g.m_resultFolder = folder;
    // One range fills all three, so General(f, 500) sets total, lateral and depth ranges to 500.
    g.m_range_nm = range_nm;
    g.m_rangeLateral_nm = range_nm;
    g.m_rangeDepth_nm = range_nm;
    return g;
}

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    // A file that cannot be opened gives an empty vector, and a final newline adds no empty line.
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    // Cells between two tabs are kept as empty strings, but a trailing tab adds none: "a\t\tb"
    // gives {"a", "", "b"}, and "a\t" gives {"a"}.
    while (std::getline(in, cell, '\t'))
        cells.push_back(cell);
    return cells;
}

// A test with its own empty result folder; Folder() ends with "/".
class TempFolder : public ::testing::Test
{
protected:
    std::string Folder() const { return m_folder.Folder(); }
    std::string File(const std::string& name) const { return (m_folder.Path() / name).string(); }

private:
    TemporaryFolder m_folder{"korvalis_distrib"};
};

}  // namespace ResultHandleTest
