#include "options/COptionSimulationHandle.h"

#include "options/COptionFileError.h"
#include "options/COptionFileReader.h"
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
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionSimulationHandle::ReadOptionFile(const CIniFile& ini)
{
    // Every value within the limits of its member: energies in keV and
    // angles in degrees, as the file holds them.
    const COptionFileReader r(ini, m_section);
    using S = SOptionSimulation;
    const auto flag = [&](const char* key, bool S::*member) {
        return r.Bool(key, m_default.*member);
    };
    const auto keV = [&](const char* key, double S::*member) {
        return r.Float(key, m_default.*member * 0.001, m_minimum.*member * 0.001,
                       m_maximum.*member * 0.001);
    };
    const auto nm = [&](const char* key, double S::*member) {
        return r.Float(key, m_default.*member, m_minimum.*member, m_maximum.*member);
    };
    const auto degrees = [&](const char* key, double S::*member) {
        return r.Float(key, ToDegrees(m_default.*member), ToDegrees(m_minimum.*member),
                       ToDegrees(m_maximum.*member));
    };
    const auto count = [&](const char* key, std::int32_t S::*member) {
        return r.Count(key, m_default.*member, m_minimum.*member, m_maximum.*member);
    };

    SetMultiEnergy(flag("MultiEnergy", &S::MultiEnergy));
    SetIncidentEnergy(keV("IncidentEnergy", &S::IncidentEnergy));
    SetStartEnergy(keV("StartEnergy", &S::StartEnergy));
    SetEndEnergy(keV("EndEnergy", &S::EndEnergy));
    SetStepEnergy(keV("StepEnergy", &S::StepEnergy));
    SetNbStepEnergy(count("NbStepEnergy", &S::NbStepEnergy));

    SetMultiPosXInit(flag("MultiPosXInit", &S::MultiPosXInit));
    SetPosXInit(nm("PosXInit", &S::PosXInit));
    SetStartPosXInit(nm("StartPosXInit", &S::StartPosXInit));
    SetEndPosXInit(nm("EndPosXInit", &S::EndPosXInit));
    SetStepPosXInit(nm("StepPosXInit", &S::StepPosXInit));
    SetNbStepPosXInit(count("NbStepPosXInit", &S::NbStepPosXInit));

    SetMultiPosYInit(flag("MultiPosYInit", &S::MultiPosYInit));
    SetPosYInit(nm("PosYInit", &S::PosYInit));
    SetStartPosYInit(nm("StartPosYInit", &S::StartPosYInit));
    SetEndPosYInit(nm("EndPosYInit", &S::EndPosYInit));
    SetStepPosYInit(nm("StepPosYInit", &S::StepPosYInit));
    SetNbStepPosYInit(count("NbStepPosYInit", &S::NbStepPosYInit));

    SetNbElectron(count("NbElectron", &S::NbElectron));
    SetBeamCurrent(nm("BeamCurrent", &S::BeamCurrent));
    SetBeamDiameter(nm("BeamDiameter", &S::BeamDiameter));
    SetBeamTheta(degrees("BeamTheta", &S::BeamTheta));
    SetBeamPhi(degrees("BeamPhi", &S::BeamPhi));
    SetTOA(degrees("TOA", &S::TOA));
    SetAngleThetaDetector(degrees("AngleThetaDetector", &S::AngleThetaDetector));
    SetAnglePhiDetector(degrees("AnglePhiDetector", &S::AnglePhiDetector));
    SetXRayCompute(flag("XRayCompute", &S::XRayCompute));
    SetXRayComputeCharacteristic(flag("XRayComputeCharacteristic", &S::XRayComputeCharacteristic));
    SetXRayComputeBackground(flag("XRayComputeBackground", &S::XRayComputeBackground));
}

bool COptionSimulationHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionSimulationHandle::WriteOptionFile(CIniFile& ini) const
{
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
}
