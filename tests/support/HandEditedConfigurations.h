#pragma once

#include "support/TextFile.h"

#include <filesystem>
#include <stdexcept>
#include <string>

// The sample configurations of examples/ edited by hand the ways a run would
// silently not follow: a second region, side bounds of the specimen, a
// weight fraction changed without its atomic density, and a step count that
// contradicts its series. Each text keeps everything else of its example;
// ElectronsAndNoFiles and TwoEnergies adjust a text for a short run.
namespace HandEdited {

inline std::string Example(const char* name)
{
    return ReadText(std::filesystem::path(KORVALIS_SOURCE_DIR) / "examples" / name);
}

// text with the first from replaced by to; throws when from is not there.
inline std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("the text holds no \"" + from + "\"");
    return text.replace(at, from.size(), to);
}

// The [Region_1] section of a configuration text, up to the empty line after it.
inline std::string RegionSection(const std::string& text)
{
    const std::size_t begin = text.find("[Region_1]");
    const std::size_t end = text.find("\n\n", begin);
    if (begin == std::string::npos || end == std::string::npos)
        throw std::logic_error("the text holds no region section");
    return text.substr(begin, end + 2 - begin);
}

// Copper at 20 keV, 100 nm thick, on iron-nickel: two regions, each as the
// element dialog makes it.
inline std::string CopperOnIronNickel()
{
    std::string copper = Replace(Example("cu_20keV.kvc"), "NbRegion=1", "NbRegion=2");
    copper = Replace(copper, "hZMinRegion=-20000000000", "hZMinRegion=-100");
    std::string ironNickel = Replace(RegionSection(Example("feni_15keV.kvc")), "[Region_1]", "[Region_2]");
    ironNickel = Replace(ironNickel, "hZMaxRegion=0", "hZMaxRegion=-100");
    return Replace(copper, "[XRayDetector]", ironNickel + "[XRayDetector]");
}

// Copper at 20 keV written as a pillar 200 nm wide in x: the specimen's x
// bounds and its region's alike -100 and 100 nm.
inline std::string CopperPillar()
{
    std::string text = Example("cu_20keV.kvc");
    for (const char* box : {"Specimen", "Region"}) {
        text = Replace(text, std::string("hXMin") + box + "=-10000000000", std::string("hXMin") + box + "=-100");
        text = Replace(text, std::string("hXMax") + box + "=10000000000", std::string("hXMax") + box + "=100");
    }
    return text;
}

// Iron-nickel with the weight fraction of nickel changed from 0.5 to 0.3 and
// nothing else.
inline std::string EditedWeightFraction()
{
    return Replace(Example("feni_15keV.kvc"), "WeightFraction_2=0.5", "WeightFraction_2=0.3");
}

// Copper at 20 keV with its region written by hand as a user writes one:
// the elements' own values and no value the run derives (no totals, means,
// atomic fractions or atomic densities); UserDefinedDensity stays 0.
inline std::string HandWrittenCopper()
{
    return Replace(Example("cu_20keV.kvc"), RegionSection(Example("cu_20keV.kvc")),
                   "[Region_1]\nLabel=Cu\nNbElement=1\n"
                   "Symbol_1=Cu\nName_1=Copper\nZ_1=29\nWeightFraction_1=1\nDensity_1=8.96\nAtomicMass_1=63.546\n"
                   "J_1=314.05142\nK_1=0.83139\n\n");
}

// The same with quartz, SiO2, in place of copper, each element at the
// density of the element table (oxygen's that of the gas, 1.429 g/cm3).
inline std::string HandWrittenQuartz()
{
    return Replace(Example("cu_20keV.kvc"), RegionSection(Example("cu_20keV.kvc")),
                   "[Region_1]\nLabel=SiO2\nNbElement=2\n"
                   "Symbol_1=Si\nName_1=Silicon\nZ_1=14\nWeightFraction_1=0.46752\nDensity_1=2.33\n"
                   "AtomicMass_1=28.0855\n"
                   "J_1=172.25336\nK_1=0.80929\n"
                   "Symbol_2=O\nName_2=Oxygen\nZ_2=8\nWeightFraction_2=0.53248\nDensity_2=1.429\n"
                   "AtomicMass_2=15.994\n"
                   "J_2=92\nK_2=0.7927\n\n");
}

// Copper at 20 keV with NbStepEnergy 5 while MultiEnergy stays 0.
inline std::string FiveStepsOfOneEnergy()
{
    return Replace(Example("cu_20keV.kvc"), "NbStepEnergy=1", "NbStepEnergy=5");
}

// The text with electrons electrons per run point and no result files.
inline std::string ElectronsAndNoFiles(std::string text, int electrons)
{
    const std::size_t at = text.find("NbElectron=");
    const std::size_t end = text.find('\n', at);
    text.replace(at, end - at, "NbElectron=" + std::to_string(electrons));
    return Replace(text, "SaveFile=1", "SaveFile=0");
}

// A text whose energy series is one value (MultiEnergy=0, StepEnergy=1 keV)
// turned into a consistent series of two energies 1 keV apart.
inline std::string TwoEnergies(std::string text)
{
    const std::size_t at = text.find("StartEnergy=") + 12;
    const std::string start = text.substr(at, text.find('\n', at) - at);
    text = Replace(text, "MultiEnergy=0", "MultiEnergy=1");
    text = Replace(text, "EndEnergy=" + start + "\n", "EndEnergy=" + std::to_string(std::stoi(start) + 1) + "\n");
    return Replace(text, "NbStepEnergy=1", "NbStepEnergy=2");
}

}  // namespace HandEdited
