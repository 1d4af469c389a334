// Writes the sample configuration files of examples/ through the option
// handles, so that they hold exactly what the program writes; with --check
// it writes them into a scratch folder and compares them with examples/.

#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using H = COptionSpecimenHandle;

// A region of the given elements (Z, weight fraction) completed as the
// element editor completes it: table values, J and k, atomic fractions,
// totals, mean values and atomic densities.
SRegion MakeRegion(const std::vector<std::pair<int, double>>& composition)
{
    // The handle supplies only the default region and the static helpers. Atomic fractions are
    // filled in before the label, totals, means and atomic densities are computed from the element
    // list.
    COptionSpecimenHandle handle;
    SRegion region;
    handle.GetDefaultRegion(region);
    // The default elements are dropped so that the region holds exactly the composition; an empty
    // composition leaves a region with no elements.
    region.Element.clear();
    for (const auto& [Z, w] : composition) {
        region.Element.push_back(H::MakeTableElement(Z, w));
    }
    // NbElement is kept equal to the vector's size.
    region.NbElement = static_cast<std::int32_t>(region.Element.size());
    H::ComputeAtomicFractions(region.Element);
    region.Label = H::JoinElementSymbols(region.Element);
    region.TotalWeightFraction = H::ComputeTotalWeightFraction(region.Element);
    region.TotalAtomicFraction = H::ComputeTotalAtomicFraction(region.Element);
    region.TotalDensity = H::ComputeMixtureDensity(region.Element);
    // The mean density is taken to be the mixture density.
    region.MeanDensity = region.TotalDensity;
    region.MeanZ = H::ComputeMeanZ(region.Element);
    region.MeanAtomicMass = H::ComputeMeanAtomicMass(region.Element);
    H::ComputeRegionAtomicDensities(region);
    return region;
}

struct Example {
    std::string file;
    std::vector<std::pair<int, double>> composition;
    double startKeV;
    double endKeV;  // above startKeV: an energy series
    double stepKeV;
    int electrons;
    bool xrays;
};

// Fields in order: file, composition, start, end and step (keV), electrons, X-rays. For
// si_5to25keV, start 5 and end 25 give an energy series in 5 keV steps, while cu_20keV, with start
// and end both at 20, runs a single energy.
const std::vector<Example> kExamples = {
    {"cu_20keV.kvc", {{29, 1.0}}, 20, 20, 1, 1000, false},
    {"au_5keV.kvc", {{79, 1.0}}, 5, 5, 1, 1000, false},
    {"c_30keV.kvc", {{6, 1.0}}, 30, 30, 1, 1000, false},
    {"feni_15keV.kvc", {{26, 0.5}, {28, 0.5}}, 15, 15, 1, 1000, true},
    {"si_5to25keV.kvc", {{14, 1.0}}, 5, 25, 5, 1000, false},
};

void WriteExample(const Example& example, const std::string& path)
{
    SOption option;
    // Every option vector is sized to one configuration, with m_count 1, so that index 0 is valid
    // everywhere. ResetConfiguration then fills slot 0 with defaults before anything is set.
    option.m_count = 1;
    option.m_general.resize(1);
    option.m_simulation.resize(1);
    option.m_specimen.resize(1);
    option.m_xrayDetector.resize(1);
    option.m_advanced.resize(1);
    option.m_physicsModel.resize(1);
    option.m_resultDistribution.resize(1);
    option.m_resultGeneral.resize(1);
    option.m_resultSpecial.resize(1);
    option.m_resultTrajectory.resize(1);
    option.m_electricField.resize(1);
    option.m_applicationData.resize(1);
    ResetConfiguration(option, 0, SApplicationDataAndOption());

    // The handle works on a copy: SetOption loads slot 0 and GetOption writes the changes back, so
    // any setting made after GetOption would be lost. ComputeNbStepEnergy needs start, end and
    // step to be set first.
    COptionSimulationHandle simulation;
    simulation.SetOption(option.m_simulation[0]);
    simulation.SetMultiEnergy(example.endKeV > example.startKeV);
    simulation.SetStartEnergy(example.startKeV);
    simulation.SetEndEnergy(example.endKeV);
    simulation.SetStepEnergy(example.stepKeV);
    simulation.ComputeNbStepEnergy();
    simulation.SetNbElectron(example.electrons);
    simulation.SetXRayCompute(example.xrays);
    simulation.SetXRayComputeCharacteristic(example.xrays);
    simulation.SetXRayComputeBackground(example.xrays);
    simulation.GetOption(option.m_simulation[0]);

    // A fixed seed: every run of an example draws the same electrons.
    option.m_physicsModel[0].IdumFixed = true;
    option.m_physicsModel[0].Idum = -1;

    SOptionSpecimen& specimen = option.m_specimen[0];
    specimen.Region = {MakeRegion(example.composition)};
    specimen.NbRegion = 1;

    fs::remove(path);
    const SConfigurationFileStatus status = WriteConfigurationFile(path, option, 0);
    // A failed write throws; main catches it and exits with 1.
    if (status.m_error)
        throw std::runtime_error(status.m_message);
}

std::string Text(const fs::path& path)
{
    // The file is read in binary so that the bytes are compared exactly as written. A file missing
    // from examples/ reads as empty text, so it counts as differing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv)
{
    // --check is recognised only with exactly three arguments. In either form the folder is the
    // last argument.
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: make_examples <examples folder>\n"
                     "       make_examples --check <examples folder>\n";
        return 2;
    }
    const fs::path target = argv[argc - 1];
    // In check mode the files go to a scratch folder named by process id, so examples/ is only
    // read.
    const fs::path out =
        check ? fs::temp_directory_path() / ("korvalis_examples_" + std::to_string(::getpid())) : target;
    try {
        fs::create_directories(out);
        int stale = 0;
        for (const Example& example : kExamples) {
            WriteExample(example, (out / example.file).string());
            if (check && Text(out / example.file) != Text(target / example.file)) {
                std::cerr << (target / example.file).string()
                          << " differs from what the program writes; rebuild it with the "
                             "examples_regenerate target\n";
                ++stale;
            }
        }
        if (check)
            fs::remove_all(out);
        // Exit codes: 0 when all files match or were written, 1 for stale files or an exception, 2
        // for bad usage.
        return stale == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
