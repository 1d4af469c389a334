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
