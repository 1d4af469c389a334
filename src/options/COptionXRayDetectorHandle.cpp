#include "options/COptionXRayDetectorHandle.h"

#include "data/RoundDecimal.h"
#include "options/COptionFileReader.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr int kDecimals = 5;

double Outside(double insideValue, double (*toOutside)(double))
{
    return RoundDecimal(toOutside(insideValue), kDecimals);
}

double Inside(double outsideValue, double (*toInside)(double))
{
    return toInside(RoundDecimal(outsideValue, kDecimals));
}

double Same(double x) { return x; }

} // namespace

COptionXRayDetectorHandle::COptionXRayDetectorHandle()
{
    const double max = DBL_MAX;
    auto limits = [&](auto member, auto def, auto min, auto maxValue) {
        m_default.*member = def;
        m_minimum.*member = min;
        m_maximum.*member = maxValue;
    };
    limits(&SOptionXRayDetector::NbChannel, 1024, 1, std::numeric_limits<std::int32_t>::max());
    limits(&SOptionXRayDetector::TypeeVChannel, std::int8_t{2}, std::int8_t{1}, std::int8_t{4});
    limits(&SOptionXRayDetector::TypeWindow, std::int8_t{1}, std::int8_t{1}, std::int8_t{3});
    limits(&SOptionXRayDetector::TypeCrystal, std::int8_t{2}, std::int8_t{1}, std::int8_t{2});
    limits(&SOptionXRayDetector::DistanceDetector, 4e7, 0.0, max);
    limits(&SOptionXRayDetector::Time, 100.0, 0.0, max);
    limits(&SOptionXRayDetector::WindowThickness, 8000.0, 0.0, max);
    limits(&SOptionXRayDetector::CrystalThickness, 3e6, 0.0, max);
    limits(&SOptionXRayDetector::CrystalRadius, 150000.0, 0.0, max);
    limits(&SOptionXRayDetector::CarbonThickness, 2000.0, 0.0, max);
    limits(&SOptionXRayDetector::DeadLayerThickness, 200.0, 0.0, max);
    limits(&SOptionXRayDetector::GoldThickness, 10.0, 0.0, max);
    limits(&SOptionXRayDetector::UserDefineSolidAngle, false, false, true);
    limits(&SOptionXRayDetector::SolidAngle, 0.0, 0.0, max);
}

bool COptionXRayDetectorHandle::CopyOption(const SOptionXRayDetector& source,
                                           SOptionXRayDetector& destination) const
{
    const double reserved = destination.Reserved;
    destination = source;
    destination.Reserved = reserved;
    return false;
}

bool COptionXRayDetectorHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionXRayDetectorHandle::SetOption(const SOptionXRayDetector& option) { return CopyOption(option, m_option); }
bool COptionXRayDetectorHandle::GetOption(SOptionXRayDetector& option) const { return CopyOption(m_option, option); }

double COptionXRayDetectorHandle::ComputeSolidAngle(double d, double r)
{
    const double s = d * d + r * r;
    double result = 0.0;
    if (s > 0.0) {
        const double q = std::sqrt(s);
        if (q != 0.0)
            result = (1.0 - d / q) * 6.283185307179586;
    }
    return RoundDecimal(result, kDecimals);
}

double COptionXRayDetectorHandle::GetDistanceDetector() const { return Outside(m_option.DistanceDetector, ConvertNmToCm); }
double COptionXRayDetectorHandle::GetDefaultDistanceDetector() const { return Outside(m_default.DistanceDetector, ConvertNmToCm); }
void COptionXRayDetectorHandle::SetDistanceDetector(double cm) { m_option.DistanceDetector = Inside(cm, ConvertCmToNm); }
double COptionXRayDetectorHandle::GetTime() const { return Outside(m_option.Time, Same); }
double COptionXRayDetectorHandle::GetDefaultTime() const { return Outside(m_default.Time, Same); }
void COptionXRayDetectorHandle::SetTime(double s) { m_option.Time = Inside(s, Same); }
double COptionXRayDetectorHandle::GetWindowThickness() const { return Outside(m_option.WindowThickness, ConvertNmToUm); }
double COptionXRayDetectorHandle::GetDefaultWindowThickness() const { return Outside(m_default.WindowThickness, ConvertNmToUm); }
void COptionXRayDetectorHandle::SetWindowThickness(double um) { m_option.WindowThickness = Inside(um, ConvertUmToNm); }
double COptionXRayDetectorHandle::GetCrystalThickness() const { return Outside(m_option.CrystalThickness, ConvertNmToMm); }
double COptionXRayDetectorHandle::GetDefaultCrystalThickness() const { return Outside(m_default.CrystalThickness, ConvertNmToMm); }
void COptionXRayDetectorHandle::SetCrystalThickness(double mm) { m_option.CrystalThickness = Inside(mm, ConvertMmToNm); }
double COptionXRayDetectorHandle::GetCrystalRadius() const { return Outside(m_option.CrystalRadius, ConvertNmToMm); }
double COptionXRayDetectorHandle::GetDefaultCrystalRadius() const { return Outside(m_default.CrystalRadius, ConvertNmToMm); }
void COptionXRayDetectorHandle::SetCrystalRadius(double mm) { m_option.CrystalRadius = Inside(mm, ConvertMmToNm); }
double COptionXRayDetectorHandle::GetCarbonThickness() const { return Outside(m_option.CarbonThickness, ConvertNmToUm); }
double COptionXRayDetectorHandle::GetDefaultCarbonThickness() const { return Outside(m_default.CarbonThickness, ConvertNmToUm); }
void COptionXRayDetectorHandle::SetCarbonThickness(double um) { m_option.CarbonThickness = Inside(um, ConvertUmToNm); }
double COptionXRayDetectorHandle::GetDeadLayerThickness() const { return Outside(m_option.DeadLayerThickness, Same); }
double COptionXRayDetectorHandle::GetDefaultDeadLayerThickness() const { return Outside(m_default.DeadLayerThickness, Same); }
void COptionXRayDetectorHandle::SetDeadLayerThickness(double nm) { m_option.DeadLayerThickness = Inside(nm, Same); }
double COptionXRayDetectorHandle::GetGoldThickness() const { return Outside(m_option.GoldThickness, Same); }
double COptionXRayDetectorHandle::GetDefaultGoldThickness() const { return Outside(m_default.GoldThickness, Same); }
void COptionXRayDetectorHandle::SetGoldThickness(double nm) { m_option.GoldThickness = Inside(nm, Same); }
double COptionXRayDetectorHandle::GetSolidAngle() const { return Outside(m_option.SolidAngle, Same); }
double COptionXRayDetectorHandle::GetDefaultSolidAngle() const { return Outside(m_default.SolidAngle, Same); }
void COptionXRayDetectorHandle::SetSolidAngle(double sr) { m_option.SolidAngle = Inside(sr, Same); }

bool COptionXRayDetectorHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionXRayDetectorHandle::ReadOptionFile(const CIniFile& ini)
{
    // Lengths in the file's units (cm, um, mm, nm); each is taken within the
    // limits of its member and must stay finite once converted.
    const COptionFileReader r(ini, m_section);
    using D = SOptionXRayDetector;
    const auto code = [&](const char* key, std::int8_t D::*member) {
        return static_cast<std::int8_t>(
            r.Integer(key, m_default.*member, m_minimum.*member, m_maximum.*member));
    };
    using Setter = void (COptionXRayDetectorHandle::*)(double);
    const auto length = [&](const char* key, double D::*member, double (*toFile)(double), Setter set) {
        (this->*set)(r.Float(key, Outside(m_default.*member, toFile), Outside(m_minimum.*member, toFile),
                             DBL_MAX));
        r.CheckLimits(key, m_option.*member, m_minimum.*member, m_maximum.*member);
    };
    SetNbChannel(r.Integer("NbChannel", GetDefaultNbChannel(), m_minimum.NbChannel, m_maximum.NbChannel));
    SetTypeeVChannel(code("TypeeVChannel", &D::TypeeVChannel));
    SetTypeWindow(code("TypeWindow", &D::TypeWindow));
    SetTypeCrystal(code("TypeCrystal", &D::TypeCrystal));
    length("DistanceDetector", &D::DistanceDetector, ConvertNmToCm, &COptionXRayDetectorHandle::SetDistanceDetector);
    length("Time", &D::Time, Same, &COptionXRayDetectorHandle::SetTime);
    length("WindowThickness", &D::WindowThickness, ConvertNmToUm, &COptionXRayDetectorHandle::SetWindowThickness);
    length("CrystalThickness", &D::CrystalThickness, ConvertNmToMm, &COptionXRayDetectorHandle::SetCrystalThickness);
    length("CrystalRadius", &D::CrystalRadius, ConvertNmToMm, &COptionXRayDetectorHandle::SetCrystalRadius);
    length("CarbonThickness", &D::CarbonThickness, ConvertNmToUm, &COptionXRayDetectorHandle::SetCarbonThickness);
    length("DeadLayerThickness", &D::DeadLayerThickness, Same, &COptionXRayDetectorHandle::SetDeadLayerThickness);
    length("GoldThickness", &D::GoldThickness, Same, &COptionXRayDetectorHandle::SetGoldThickness);
    SetUserDefineSolidAngle(r.Bool("UserDefineSolidAngle", GetDefaultUserDefineSolidAngle()));
    length("SolidAngle", &D::SolidAngle, Same, &COptionXRayDetectorHandle::SetSolidAngle);
}

bool COptionXRayDetectorHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionXRayDetectorHandle::WriteOptionFile(CIniFile& ini) const
{
    ini.RemoveSection(m_section);
    const std::string& s = m_section;
    ini.WriteInteger(s, "NbChannel", GetNbChannel());
    ini.WriteInteger(s, "TypeeVChannel", GetTypeeVChannel());
    ini.WriteInteger(s, "TypeWindow", GetTypeWindow());
    ini.WriteInteger(s, "TypeCrystal", GetTypeCrystal());
    ini.WriteFloat(s, "DistanceDetector", GetDistanceDetector());
    ini.WriteFloat(s, "Time", GetTime());
    ini.WriteFloat(s, "WindowThickness", GetWindowThickness());
    ini.WriteFloat(s, "CrystalThickness", GetCrystalThickness());
    ini.WriteFloat(s, "CrystalRadius", GetCrystalRadius());
    ini.WriteFloat(s, "CarbonThickness", GetCarbonThickness());
    ini.WriteFloat(s, "DeadLayerThickness", GetDeadLayerThickness());
    ini.WriteFloat(s, "GoldThickness", GetGoldThickness());
    ini.WriteBool(s, "UserDefineSolidAngle", GetUserDefineSolidAngle());
    ini.WriteFloat(s, "SolidAngle", GetSolidAngle());
}
