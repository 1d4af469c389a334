#pragma once

#include <cstdint>
#include <iosfwd>

// Beam, electron count, energy and position series, specimen orientation,
// detector direction and X-ray switches of one configuration.
// Energies in eV, lengths in nm, angles in rad, current in A.
struct SOptionSimulation {
    bool MultiEnergy = false;
    double IncidentEnergy = 0.0;  // energy of the run point being simulated
    double StartEnergy = 0.0;
    double EndEnergy = 0.0;
    double StepEnergy = 0.0;
    std::int32_t NbStepEnergy = 0;

    bool MultiPosXInit = false;
    double PosXInit = 0.0;  // beam X of the run point being simulated
    double StartPosXInit = 0.0;
    double EndPosXInit = 0.0;
    double StepPosXInit = 0.0;
    std::int32_t NbStepPosXInit = 0;

    bool MultiPosYInit = false;
    double PosYInit = 0.0;  // beam Y of the run point being simulated
    double StartPosYInit = 0.0;
    double EndPosYInit = 0.0;
    double StepPosYInit = 0.0;
    std::int32_t NbStepPosYInit = 0;

    std::int32_t NbElectron = 0;
    double BeamCurrent = 0.0;
    double BeamDiameter = 0.0;
    double BeamTheta = 0.0;  // specimen tilt
    double BeamPhi = 0.0;    // specimen rotation
    double TOA = 0.0;        // X-ray take-off angle
    double AngleThetaDetector = 0.0;
    double AnglePhiDetector = 0.0;

    bool XRayCompute = false;
    bool XRayComputeCharacteristic = false;
    bool XRayComputeBackground = false;
};

// Text form in the simulation file, numbers in six significant digits, the
// angles in radians; the end of a series whose six digits, or those of its
// start and step, would move it across a whole number of steps, so that its
// step count no longer agreed with the values read back, is written as the
// six-digit end nearest the values that give the count. The reader takes
// each angle as the degrees of the fewest digits that the six digits of its
// radians stand for (COptionSimulationHandle::RadiansOfSixDigitRadians); it
// throws CFileFormatError on a damaged or truncated file and then leaves the
// record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionSimulation& record);
std::istream& operator>>(std::istream& is, SOptionSimulation& record);
