#pragma once

#include "options/SOptionSimulation.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class CIniFile;

// Option handle of the simulation options, section "OptionSimulation".
// Inside: eV and radians; accessors, fallbacks and the file: keV and
// degrees. Lengths (nm) and the current (A) pass unconverted.
class COptionSimulationHandle : public TOptionHandle<COptionSimulationHandle, SOptionSimulation>
{
public:
    COptionSimulationHandle();

    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionSimulation>& Table();

    // Number of values of each series from its switch, start, end and step
    // (SeriesCount); the single value becomes the start. The step's sign
    // gives the direction: start and end are exchanged when they go the
    // other way (an end below the start for a positive step), so that 0 to
    // -0.3 by -0.1 nm gives the 4 positions 0 to -0.3 nm that a file of
    // that series runs; the energies, which files keep with a positive step,
    // take a negative step by its size. A step of 0 becomes the default
    // step, one value: the lower of start and end, which both become.
    bool ComputeNbStepEnergy();
    bool ComputeNbStepPosXInit();
    bool ComputeNbStepPosYInit();

    // The values of a series from start to end by step: trunc((end - start) /
    // step) + 1, where a quotient within the rounding of its inputs (a few
    // units in the last place) of a whole number n counts n, so that 0 to
    // 0.3 by 0.1 gives 4 values although 0.3 / 0.1 = 2.9999999999999996.
    // Counted on the values as a configuration file keeps them (15
    // significant digits), so that a file's values give the count they were
    // written with. 1 for a step of 0 or one that goes away from the end;
    // held within the 32-bit range.
    static std::int32_t SeriesCount(double start, double end, double step);

    // Whether count is one that a writer of the series from start to end by
    // step gives (start and end in the step's direction): the Simulation
    // dialog's (SeriesCount), or trunc((end - start) / step) + 1 on the
    // values as they stand, the rule of writers that count without rounding
    // (0 to 0.3 by 0.1 gives 3 values there, 4 in the dialog). For values
    // that came through a file of six significant digits (the simulation
    // file), also the count of any values that the file would have written
    // as these: 5 to 29.99999 keV by 5 keV makes 5 energies and is written
    // as 5 to 30 keV, which on its own makes 6. A count no writer gives (2
    // for 5 to 15 by 5) does not agree.
    static bool SeriesCountAgrees(std::int64_t count, double start, double end, double step, bool sixDigits);

    // The end of a series from start to end by step of count values to
    // write into a file that keeps `digits` significant digits, so that the
    // values it reads back give count (SeriesCountAgrees on them as they
    // stand): end itself where they do; otherwise the value of the fewest
    // digits, within `near` of end, nearest the values that give count
    // (for a count one short of the values read back, their last value
    // start + (count - 1) x step; one beyond, the end just short of the
    // next), or, where none lies within `near`, the nearest at the file's
    // digits. end where no value gives count (a step the file's digits
    // make 0, say).
    static double EndKeepingCount(double start, double end, double step, std::int32_t count, int digits,
                                  double near = 0.0);

    // The series of options that came through a simulation file as a
    // configuration file keeps them: the end of each series whose count
    // agrees with its values only within the rounding of the simulation
    // file's six digits (SeriesCountAgrees) becomes one, within that
    // rounding where one is, that gives the count on the values as they
    // stand (EndKeepingCount), so that the configuration file agrees with
    // its own count. 31.0074 to -2015.71 nm by -157.44 nm, 14 positions,
    // ends at -2015.713 nm; 5 to 30 keV by 5 keV, 5 energies, at 29.99999 keV.
    static void KeepCountsInEnds(SOptionSimulation& simulation);

    // The detector's polar angle from the take-off angle, the one the user
    // sets: theta = 90 degrees - TOA, in degrees and in radians. TOA from 0
    // to 180 degrees gives theta from 90 to -90 degrees (past 90 degrees of
    // take-off the detector leans over the beam to the other side).
    static double AngleThetaDetectorOfTOADegrees(double toa_deg) { return 90.0 - toa_deg; }
    static double AngleThetaDetectorOfTOA(double toa_rad);

    // The values the run derives (IncidentEnergy, PosXInit and PosYInit the
    // starts of their series, AngleThetaDetector 90 degrees - TOA) that
    // still stand as the reader filled them in for keys the file did not
    // hold (FilledByReader), set as the run derives them: what the program
    // writes in place of those defaults.
    static void DeriveValuesFilledIn(SOptionSimulation& simulation, const std::vector<SSettingKey>& notInFile);

    // The options of one run point: every series collapsed to the run
    // point's energy and beam position (one value, the switch off, the
    // default step), and the detector angle derived from TOA. Written as a
    // configuration file, it runs that run point again.
    static void TakeRunPoint(SOptionSimulation& simulation, double energy_eV, double x_nm, double y_nm);

    bool GetDefaultMultiEnergy() const { return m_default.MultiEnergy; }
    bool GetMultiEnergy() const { return m_option.MultiEnergy; }
    void SetMultiEnergy(bool value) { m_option.MultiEnergy = value; }
    double GetDefaultIncidentEnergy() const { return m_default.IncidentEnergy * 0.001; }
    double GetIncidentEnergy() const { return m_option.IncidentEnergy * 0.001; }
    void SetIncidentEnergy(double keV) { m_option.IncidentEnergy = keV * 1000.0; }
    double GetDefaultStartEnergy() const { return m_default.StartEnergy * 0.001; }
    double GetStartEnergy() const { return m_option.StartEnergy * 0.001; }
    void SetStartEnergy(double keV) { m_option.StartEnergy = keV * 1000.0; }
    double GetDefaultEndEnergy() const { return m_default.EndEnergy * 0.001; }
    double GetEndEnergy() const { return m_option.EndEnergy * 0.001; }
    void SetEndEnergy(double keV) { m_option.EndEnergy = keV * 1000.0; }
    double GetDefaultStepEnergy() const { return m_default.StepEnergy * 0.001; }
    double GetStepEnergy() const { return m_option.StepEnergy * 0.001; }
    void SetStepEnergy(double keV) { m_option.StepEnergy = keV * 1000.0; }
    std::int32_t GetDefaultNbStepEnergy() const { return m_default.NbStepEnergy; }
    void SetNbStepEnergy(std::int32_t value) { m_option.NbStepEnergy = value; }

    bool GetDefaultMultiPosXInit() const { return m_default.MultiPosXInit; }
    bool GetMultiPosXInit() const { return m_option.MultiPosXInit; }
    void SetMultiPosXInit(bool value) { m_option.MultiPosXInit = value; }
    double GetDefaultPosXInit() const { return m_default.PosXInit; }
    void SetPosXInit(double value) { m_option.PosXInit = value; }
    double GetDefaultStartPosXInit() const { return m_default.StartPosXInit; }
    double GetStartPosXInit() const { return m_option.StartPosXInit; }
    void SetStartPosXInit(double value) { m_option.StartPosXInit = value; }
    double GetDefaultEndPosXInit() const { return m_default.EndPosXInit; }
    double GetEndPosXInit() const { return m_option.EndPosXInit; }
    void SetEndPosXInit(double value) { m_option.EndPosXInit = value; }
    double GetDefaultStepPosXInit() const { return m_default.StepPosXInit; }
    double GetStepPosXInit() const { return m_option.StepPosXInit; }
    void SetStepPosXInit(double value) { m_option.StepPosXInit = value; }
    std::int32_t GetDefaultNbStepPosXInit() const { return m_default.NbStepPosXInit; }
    void SetNbStepPosXInit(std::int32_t value) { m_option.NbStepPosXInit = value; }

    bool GetDefaultMultiPosYInit() const { return m_default.MultiPosYInit; }
    bool GetMultiPosYInit() const { return m_option.MultiPosYInit; }
    void SetMultiPosYInit(bool value) { m_option.MultiPosYInit = value; }
    double GetDefaultPosYInit() const { return m_default.PosYInit; }
    void SetPosYInit(double value) { m_option.PosYInit = value; }
    double GetDefaultStartPosYInit() const { return m_default.StartPosYInit; }
    double GetStartPosYInit() const { return m_option.StartPosYInit; }
    void SetStartPosYInit(double value) { m_option.StartPosYInit = value; }
    double GetDefaultEndPosYInit() const { return m_default.EndPosYInit; }
    double GetEndPosYInit() const { return m_option.EndPosYInit; }
    void SetEndPosYInit(double value) { m_option.EndPosYInit = value; }
    double GetDefaultStepPosYInit() const { return m_default.StepPosYInit; }
    double GetStepPosYInit() const { return m_option.StepPosYInit; }
    void SetStepPosYInit(double value) { m_option.StepPosYInit = value; }
    std::int32_t GetDefaultNbStepPosYInit() const { return m_default.NbStepPosYInit; }
    void SetNbStepPosYInit(std::int32_t value) { m_option.NbStepPosYInit = value; }

    std::int32_t GetDefaultNbElectron() const { return m_default.NbElectron; }
    std::int32_t GetNbElectron() const { return m_option.NbElectron; }
    void SetNbElectron(std::int32_t value) { m_option.NbElectron = value; }
    double GetDefaultBeamCurrent() const { return m_default.BeamCurrent; }
    double GetBeamCurrent() const { return m_option.BeamCurrent; }
    void SetBeamCurrent(double value) { m_option.BeamCurrent = value; }
    double GetDefaultBeamDiameter() const { return m_default.BeamDiameter; }
    double GetBeamDiameter() const { return m_option.BeamDiameter; }
    void SetBeamDiameter(double value) { m_option.BeamDiameter = value; }

    double GetDefaultBeamTheta() const { return ToDegrees(m_default.BeamTheta); }
    double GetBeamTheta() const { return ToDegrees(m_option.BeamTheta); }
    void SetBeamTheta(double degrees) { m_option.BeamTheta = ToRadians(degrees); }
    double GetDefaultBeamPhi() const { return ToDegrees(m_default.BeamPhi); }
    double GetBeamPhi() const { return ToDegrees(m_option.BeamPhi); }
    void SetBeamPhi(double degrees) { m_option.BeamPhi = ToRadians(degrees); }
    double GetDefaultTOA() const { return ToDegrees(m_default.TOA); }
    double GetTOA() const { return ToDegrees(m_option.TOA); }
    void SetTOA(double degrees) { m_option.TOA = ToRadians(degrees); }
    double GetDefaultAngleThetaDetector() const { return ToDegrees(m_default.AngleThetaDetector); }
    double GetAngleThetaDetector() const { return ToDegrees(m_option.AngleThetaDetector); }
    void SetAngleThetaDetector(double degrees) { m_option.AngleThetaDetector = ToRadians(degrees); }
    double GetDefaultAnglePhiDetector() const { return ToDegrees(m_default.AnglePhiDetector); }
    double GetAnglePhiDetector() const { return ToDegrees(m_option.AnglePhiDetector); }
    void SetAnglePhiDetector(double degrees) { m_option.AnglePhiDetector = ToRadians(degrees); }

    bool GetDefaultXRayCompute() const { return m_default.XRayCompute; }
    bool GetXRayCompute() const { return m_option.XRayCompute; }
    void SetXRayCompute(bool value) { m_option.XRayCompute = value; }
    bool GetDefaultXRayComputeCharacteristic() const { return m_default.XRayComputeCharacteristic; }
    bool GetXRayComputeCharacteristic() const { return m_option.XRayComputeCharacteristic; }
    void SetXRayComputeCharacteristic(bool value) { m_option.XRayComputeCharacteristic = value; }
    bool GetDefaultXRayComputeBackground() const { return m_default.XRayComputeBackground; }
    bool GetXRayComputeBackground() const { return m_option.XRayComputeBackground; }
    void SetXRayComputeBackground(bool value) { m_option.XRayComputeBackground = value; }

    // The angle that radians of six significant digits, as a simulation
    // file keeps them, stand for: the degrees of the fewest significant
    // digits (up to 14) whose radians the file writes as these (0.610865 is
    // 35 degrees, not 34.999986352259), as the Simulation dialog shows it.
    // DegreesOfSixDigitRadians gives the degrees, RadiansOfSixDigitRadians
    // their radians; radians that are no six-digit value, or for which no
    // such degrees are found, give ToDegrees(radians) and radians.
    static double DegreesOfSixDigitRadians(double radians);
    static double RadiansOfSixDigitRadians(double radians);

    // The degree conversions of the five angles, in extended precision.
    static double ToDegrees(double radians);
    static double ToRadians(double degrees);
};
