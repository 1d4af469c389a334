#pragma once

#include "options/SOptionXRayDetector.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <string>

class CIniFile;

// Option handle of the X-ray detector, section "XRayDetector", which it
// erases before writing. Lengths are nm inside and cm, µm, mm or nm outside;
// every double is rounded to 5 decimals in its outside unit on each
// conversion. The record's Reserved field is never touched.
class COptionXRayDetectorHandle : public TOptionHandle<COptionXRayDetectorHandle, SOptionXRayDetector>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionXRayDetector>& Table();

    bool CopyOption(const SOptionXRayDetector& source, SOptionXRayDetector& destination) const;
    // The section is erased first: keys that are not the handle's own do
    // not survive in it.
    using TOptionHandle::WriteOptionFile;
    void WriteOptionFile(CIniFile& ini) const;

    static double ConvertCmToNm(double x) { return x * 1e7; }
    static double ConvertNmToCm(double x) { return x * 1e-7; }
    static double ConvertMmToNm(double x) { return x * 1e6; }
    static double ConvertNmToMm(double x) { return x * 1e-6; }
    static double ConvertUmToNm(double x) { return x * 1e3; }
    static double ConvertNmToUm(double x) { return x * 1e-3; }
    // Solid angle (sr) of a circular crystal of radius r seen from distance
    // d, both in the same unit; rounded to 5 decimals.
    static double ComputeSolidAngle(double d, double r);

    std::int32_t GetNbChannel() const { return m_option.NbChannel; }
    std::int32_t GetDefaultNbChannel() const { return m_default.NbChannel; }
    void SetNbChannel(std::int32_t value) { m_option.NbChannel = value; }
    std::int8_t GetTypeeVChannel() const { return m_option.TypeeVChannel; }
    std::int8_t GetDefaultTypeeVChannel() const { return m_default.TypeeVChannel; }
    void SetTypeeVChannel(std::int8_t value) { m_option.TypeeVChannel = value; }
    std::int8_t GetTypeWindow() const { return m_option.TypeWindow; }
    std::int8_t GetDefaultTypeWindow() const { return m_default.TypeWindow; }
    void SetTypeWindow(std::int8_t value) { m_option.TypeWindow = value; }
    std::int8_t GetTypeCrystal() const { return m_option.TypeCrystal; }
    std::int8_t GetDefaultTypeCrystal() const { return m_default.TypeCrystal; }
    void SetTypeCrystal(std::int8_t value) { m_option.TypeCrystal = value; }

    double GetDistanceDetector() const;  // cm
    double GetDefaultDistanceDetector() const;
    void SetDistanceDetector(double cm);
    double GetTime() const;  // s
    double GetDefaultTime() const;
    void SetTime(double s);
    double GetWindowThickness() const;  // µm
    double GetDefaultWindowThickness() const;
    void SetWindowThickness(double um);
    double GetCrystalThickness() const;  // mm
    double GetDefaultCrystalThickness() const;
    void SetCrystalThickness(double mm);
    double GetCrystalRadius() const;  // mm
    double GetDefaultCrystalRadius() const;
    void SetCrystalRadius(double mm);
    double GetCarbonThickness() const;  // µm
    double GetDefaultCarbonThickness() const;
    void SetCarbonThickness(double um);
    double GetDeadLayerThickness() const;  // nm
    double GetDefaultDeadLayerThickness() const;
    void SetDeadLayerThickness(double nm);
    double GetGoldThickness() const;  // nm
    double GetDefaultGoldThickness() const;
    void SetGoldThickness(double nm);
    bool GetUserDefineSolidAngle() const { return m_option.UserDefineSolidAngle; }
    bool GetDefaultUserDefineSolidAngle() const { return m_default.UserDefineSolidAngle; }
    void SetUserDefineSolidAngle(bool value) { m_option.UserDefineSolidAngle = value; }
    double GetSolidAngle() const;  // sr
    double GetDefaultSolidAngle() const;
    void SetSolidAngle(double sr);
};
