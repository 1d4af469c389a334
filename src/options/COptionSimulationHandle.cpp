#include "options/COptionSimulationHandle.h"

#include "options/COptionFileError.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr long double kPiExtended = 3.141592653589793238462643383279502884L;

// A count stored as a float in the file: truncated toward zero, held within
// the 32-bit range.
std::int32_t TruncateCount(double value)
{
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// Step derivation of one series; the fallback step replaces a step that is
// not positive.
void ComputeSeries(bool multi, double& single, double& start, double& end, double& step,
                   std::int32_t& count, double fallbackStep)
{
    if (!multi) {
        single = start;
        end = start;
        step = fallbackStep;
        count = 1;
        return;
    }
    if (end < start)
        std::swap(start, end);
    single = start;
    if (step > 0.0) {
        count = TruncateCount(std::trunc((end - start) / step) + 1.0);
    } else {
        step = fallbackStep;
        count = 1;
    }
}

} // namespace

COptionSimulationHandle::COptionSimulationHandle()
{
    const double max = DBL_MAX;
    const std::int32_t maxCount = std::numeric_limits<std::int32_t>::max();
    auto limits = [&](auto member, auto def, auto min, auto maxValue) {
        m_default.*member = def;
        m_minimum.*member = min;
        m_maximum.*member = maxValue;
    };
    limits(&SOptionSimulation::MultiEnergy, false, false, true);
    limits(&SOptionSimulation::IncidentEnergy, 20000.0, 1.0, max);
    limits(&SOptionSimulation::StartEnergy, 20000.0, 1.0, max);
    limits(&SOptionSimulation::EndEnergy, 20000.0, 1.0, max);
    limits(&SOptionSimulation::StepEnergy, 1000.0, DBL_MIN, max);
    limits(&SOptionSimulation::NbStepEnergy, 1, 1, maxCount);
    limits(&SOptionSimulation::MultiPosXInit, false, false, true);
    limits(&SOptionSimulation::PosXInit, 0.0, -max, max);
    limits(&SOptionSimulation::StartPosXInit, 0.0, -max, max);
    limits(&SOptionSimulation::EndPosXInit, 0.0, -max, max);
    limits(&SOptionSimulation::StepPosXInit, 1.0, -max, max);
    limits(&SOptionSimulation::NbStepPosXInit, 1, 1, maxCount);
    limits(&SOptionSimulation::MultiPosYInit, false, false, true);
    limits(&SOptionSimulation::PosYInit, 0.0, -max, max);
    limits(&SOptionSimulation::StartPosYInit, 0.0, -max, max);
    limits(&SOptionSimulation::EndPosYInit, 0.0, -max, max);
    limits(&SOptionSimulation::StepPosYInit, 1.0, DBL_MIN, max);
    limits(&SOptionSimulation::NbStepPosYInit, 1, 1, maxCount);
    limits(&SOptionSimulation::NbElectron, 1000, 1, maxCount);
    limits(&SOptionSimulation::BeamCurrent, 1e-7, DBL_MIN, max);
    limits(&SOptionSimulation::BeamDiameter, 10.0, 1.0, max);
    limits(&SOptionSimulation::BeamTheta, 0.0, 0.0, kPi);
    limits(&SOptionSimulation::BeamPhi, 0.0, 0.0, 2.0 * kPi);
    limits(&SOptionSimulation::TOA, 0.6108652381980153, 0.0, kPi);
    limits(&SOptionSimulation::AngleThetaDetector, 0.9599310885968813, 0.0, kPi);
    limits(&SOptionSimulation::AnglePhiDetector, 0.0, 0.0, 2.0 * kPi);
    limits(&SOptionSimulation::XRayCompute, false, false, true);
    limits(&SOptionSimulation::XRayComputeCharacteristic, false, false, true);
    limits(&SOptionSimulation::XRayComputeBackground, false, false, true);
    m_option = m_default;
}

double COptionSimulationHandle::ToDegrees(double radians)
{
    return static_cast<double>(static_cast<long double>(radians) * 180.0L * (1.0L / kPiExtended));
}

double COptionSimulationHandle::ToRadians(double degrees)
{
    return static_cast<double>(static_cast<long double>(degrees) * kPiExtended * (1.0L / 180.0L));
}

bool COptionSimulationHandle::CopyOption(const SOptionSimulation& source,
                                         SOptionSimulation& destination) const
{
    destination = source;
    return false;
}

bool COptionSimulationHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionSimulationHandle::SetOption(const SOptionSimulation& option) { return CopyOption(option, m_option); }
bool COptionSimulationHandle::GetOption(SOptionSimulation& option) const { return CopyOption(m_option, option); }

bool COptionSimulationHandle::ComputeNbStepEnergy()
{
    ComputeSeries(m_option.MultiEnergy, m_option.IncidentEnergy, m_option.StartEnergy,
                  m_option.EndEnergy, m_option.StepEnergy, m_option.NbStepEnergy,
                  m_default.StepEnergy);
    return false;
}

bool COptionSimulationHandle::ComputeNbStepPosXInit()
{
    ComputeSeries(m_option.MultiPosXInit, m_option.PosXInit, m_option.StartPosXInit,
                  m_option.EndPosXInit, m_option.StepPosXInit, m_option.NbStepPosXInit, 1.0);
    return false;
}

bool COptionSimulationHandle::ComputeNbStepPosYInit()
{
    ComputeSeries(m_option.MultiPosYInit, m_option.PosYInit, m_option.StartPosYInit,
                  m_option.EndPosYInit, m_option.StepPosYInit, m_option.NbStepPosYInit, 1.0);
    return false;
}

bool COptionSimulationHandle::ReadOptionFile(const std::string& path)
{
    CIniFile ini(path);
    const std::string& s = m_section;
    auto flag = [&](const char* key, bool fallback) {
        return ini.ReadFloat(s, key, fallback ? 1.0 : 0.0) != 0.0;
    };
    auto count = [&](const char* key, std::int32_t fallback) {
        return TruncateCount(ini.ReadFloat(s, key, fallback));
    };

    SetMultiEnergy(flag("MultiEnergy", GetDefaultMultiEnergy()));
    SetIncidentEnergy(ini.ReadFloat(s, "IncidentEnergy", GetDefaultIncidentEnergy()));
    SetStartEnergy(ini.ReadFloat(s, "StartEnergy", GetDefaultStartEnergy()));
    SetEndEnergy(ini.ReadFloat(s, "EndEnergy", GetDefaultEndEnergy()));
    SetStepEnergy(ini.ReadFloat(s, "StepEnergy", GetDefaultStepEnergy()));
    SetNbStepEnergy(count("NbStepEnergy", GetDefaultNbStepEnergy()));

    SetMultiPosXInit(flag("MultiPosXInit", GetDefaultMultiPosXInit()));
    SetPosXInit(ini.ReadFloat(s, "PosXInit", GetDefaultPosXInit()));
    SetStartPosXInit(ini.ReadFloat(s, "StartPosXInit", GetDefaultStartPosXInit()));
    SetEndPosXInit(ini.ReadFloat(s, "EndPosXInit", GetDefaultEndPosXInit()));
    SetStepPosXInit(ini.ReadFloat(s, "StepPosXInit", GetDefaultStepPosXInit()));
    SetNbStepPosXInit(count("NbStepPosXInit", GetDefaultNbStepPosXInit()));

    SetMultiPosYInit(flag("MultiPosYInit", GetDefaultMultiPosYInit()));
    SetPosYInit(ini.ReadFloat(s, "PosYInit", GetDefaultPosYInit()));
    SetStartPosYInit(ini.ReadFloat(s, "StartPosYInit", GetDefaultStartPosYInit()));
    SetEndPosYInit(ini.ReadFloat(s, "EndPosYInit", GetDefaultEndPosYInit()));
    SetStepPosYInit(ini.ReadFloat(s, "StepPosYInit", GetDefaultStepPosYInit()));
    SetNbStepPosYInit(count("NbStepPosYInit", GetDefaultNbStepPosYInit()));

    // A run point needs at least one electron.
    const double electrons = std::trunc(ini.ReadFloat(s, "NbElectron", GetDefaultNbElectron()));
    COptionFileError::CheckRange(path, s, "NbElectron", electrons, 1.0,
                                 std::numeric_limits<std::int32_t>::max());
    SetNbElectron(static_cast<std::int32_t>(electrons));
    SetBeamCurrent(ini.ReadFloat(s, "BeamCurrent", GetDefaultBeamCurrent()));
    SetBeamDiameter(ini.ReadFloat(s, "BeamDiameter", GetDefaultBeamDiameter()));
    SetBeamTheta(ini.ReadFloat(s, "BeamTheta", GetDefaultBeamTheta()));
    SetBeamPhi(ini.ReadFloat(s, "BeamPhi", GetDefaultBeamPhi()));
    SetTOA(ini.ReadFloat(s, "TOA", GetDefaultTOA()));
    SetAngleThetaDetector(ini.ReadFloat(s, "AngleThetaDetector", GetDefaultAngleThetaDetector()));
    SetAnglePhiDetector(ini.ReadFloat(s, "AnglePhiDetector", GetDefaultAnglePhiDetector()));
    SetXRayCompute(ini.ReadBool(s, "XRayCompute", GetDefaultXRayCompute()));
    SetXRayComputeCharacteristic(
        ini.ReadBool(s, "XRayComputeCharacteristic", GetDefaultXRayComputeCharacteristic()));
    SetXRayComputeBackground(
        ini.ReadBool(s, "XRayComputeBackground", GetDefaultXRayComputeBackground()));
    ini.UpdateFile();
    return false;
}

bool COptionSimulationHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    const std::string& s = m_section;
    const SOptionSimulation& o = m_option;
    ini.WriteBool(s, "MultiEnergy", o.MultiEnergy);
    ini.WriteFloat(s, "IncidentEnergy", GetIncidentEnergy());
    ini.WriteFloat(s, "StartEnergy", GetStartEnergy());
    ini.WriteFloat(s, "EndEnergy", GetEndEnergy());
    ini.WriteFloat(s, "StepEnergy", GetStepEnergy());
    ini.WriteFloat(s, "NbStepEnergy", o.NbStepEnergy);
    ini.WriteBool(s, "MultiPosXInit", o.MultiPosXInit);
    ini.WriteFloat(s, "PosXInit", o.PosXInit);
    ini.WriteFloat(s, "StartPosXInit", o.StartPosXInit);
    ini.WriteFloat(s, "EndPosXInit", o.EndPosXInit);
    ini.WriteFloat(s, "StepPosXInit", o.StepPosXInit);
    ini.WriteFloat(s, "NbStepPosXInit", o.NbStepPosXInit);
    ini.WriteBool(s, "MultiPosYInit", o.MultiPosYInit);
    ini.WriteFloat(s, "PosYInit", o.PosYInit);
    ini.WriteFloat(s, "StartPosYInit", o.StartPosYInit);
    ini.WriteFloat(s, "EndPosYInit", o.EndPosYInit);
    ini.WriteFloat(s, "StepPosYInit", o.StepPosYInit);
    ini.WriteFloat(s, "NbStepPosYInit", o.NbStepPosYInit);
    ini.WriteFloat(s, "NbElectron", o.NbElectron);
    ini.WriteFloat(s, "BeamCurrent", o.BeamCurrent);
    ini.WriteFloat(s, "BeamDiameter", o.BeamDiameter);
    ini.WriteFloat(s, "BeamTheta", GetBeamTheta());
    ini.WriteFloat(s, "BeamPhi", GetBeamPhi());
    ini.WriteFloat(s, "TOA", GetTOA());
    ini.WriteFloat(s, "AngleThetaDetector", GetAngleThetaDetector());
    ini.WriteFloat(s, "AnglePhiDetector", GetAnglePhiDetector());
    ini.WriteBool(s, "XRayCompute", o.XRayCompute);
    ini.WriteBool(s, "XRayComputeCharacteristic", o.XRayComputeCharacteristic);
    ini.WriteBool(s, "XRayComputeBackground", o.XRayComputeBackground);
    ini.UpdateFile();
    return false;
}
