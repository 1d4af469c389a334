#pragma once

// Helpers shared by the X-ray result tests: the options of a run point for
// the X-ray result handle, a handle made from them, and text files.

#include "options/SOptionPhysicsModel.h"
#include "options/SOptionXRayDetector.h"
#include "results/SResultGeneral.h"
#include "support/TemporaryFolder.h"
#include "xray/CResultXRayHandle.h"
#include "xray/CXRaySpectrum.h"

#include "support/XRayRunSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The options of a copper run point at 20 keV with X-rays on, the detector at
// its defaults (4 cm, 10 eV channels, silicon crystal, no window), 100 depth
// bins and 50 windows, a Kanaya-Okayama range of 1455 nm.
struct XRayRunPoint {
    SOptionPhysicsModel physics = PhysicsModels(8, 8);
    SOptionAdvanced advanced = Windows(50);
    SOptionSimulation simulation = XRayBeam(20000.0);
    SOptionSpecimen specimen = Specimen({{29, 1.0}}, 8.96);
    SOptionXRayDetector detector;
    SResultGeneral general;
    SResultXRay entry;

    XRayRunPoint()
    {
        physics.TypeMAC = 2;
        advanced.NbFilm.m_value = 100;
        simulation.NbElectron = 1000;
        simulation.BeamCurrent = 1e-9;
        detector.TypeeVChannel = 2;
        detector.TypeWindow = 2;
        detector.TypeCrystal = 2;
        detector.DistanceDetector = 4e7;
        detector.CrystalRadius = 150000.0;
        detector.CrystalThickness = 3e6;
        detector.Time = 100.0;
        general.m_range_nm = 1455.0;
        general.m_rangeLateral_nm = general.m_rangeDepth_nm = 1455.0;
    }

    std::unique_ptr<CResultXRayHandle> Handle(const std::string& resultFolder = "",
                                              const std::string& dataFolder = Tabulated)
    {
        general.m_resultFolder = resultFolder;
        auto handle = std::make_unique<CResultXRayHandle>(physics, advanced, simulation, dataFolder, general,
                                                          specimen, detector, entry);
        // As the run point does: what the handle settled goes into the options.
        handle->WriteBack(advanced, detector);
        return handle;
    }
};

// The options of a detector alone: no window, a silicon crystal 3 mm thick,
// 1 nA for 100 s at 20 keV, tabulated mass absorption coefficients.
struct DetectorOptions {
    SOptionXRayDetector detector;
    SOptionSimulation simulation;
    SOptionAdvanced advanced;

    DetectorOptions()
    {
        detector.TypeWindow = 2;
        detector.TypeCrystal = 2;
        detector.CrystalThickness = 3e6;
        detector.Time = 100.0;
        simulation.BeamCurrent = 1e-9;
        simulation.IncidentEnergy = 20000.0;
    }

    CXRaySpectrum Make(const std::string& dataFolder = Tabulated) const
    {
        return CXRaySpectrum(2, dataFolder, &detector, &simulation, &advanced);
    }
};
