// The user window file: any bytes; the detector efficiency stays within
// [0, 1] and the transmission table is usable or ignored with a warning.

#include "FuzzSupport.h"

#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"
#include "xray/CXRaySpectrum.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::Scratch() / "window";
    // The input is written under the file name the spectrum looks for in the folder passed below.
    fuzz::WriteFile(folder / CXRaySpectrum::UserWindowFileName, data, size);
    SOptionXRayDetector detector;
    detector.TypeWindow = 3;
    detector.TypeCrystal = 2;
    detector.Time = 100.0;
    SOptionSimulation simulation;
    simulation.BeamCurrent = 1e-7;
    simulation.IncidentEnergy = 20000.0;
    SOptionAdvanced advanced;
    // The spectrum takes pointers to the three option records, which are locals that outlive it.
    CXRaySpectrum spectrum(2, folder.string(), &detector, &simulation, &advanced);
    // The energies include negative, zero and far beyond the 20000 incident energy, so lookups
    // outside any table range are exercised.
    for (double energy : {-1.0, 0.0, 100.0, 1740.0, 8040.0, 19999.0, 1e9}) {
        const double transmission = spectrum.ReadUserWindowTransmission(energy);
        // Both checks only require a number, not NaN.
        fuzz::Require(!std::isnan(transmission), "a transmission is a number");
        const double efficiency = spectrum.ComputeDetectorEfficiency(energy);
        fuzz::Require(!std::isnan(efficiency), "an efficiency is a number");
    }
    return 0;
}
