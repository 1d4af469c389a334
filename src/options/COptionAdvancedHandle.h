#pragma once

#include "options/SOptionAdvanced.h"

#include <cstdint>
#include <string>

class CIniFile;
template <typename Record>
class COptionTable;

// Option handle of the advanced X-ray settings, section "OptionAdvanced".
// The accessors of NbFilm, NbWindow and ThrowWarning work on the values of
// the named records; their display names stay as the record gives them.
class COptionAdvancedHandle {
public:
    COptionAdvancedHandle();

    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionAdvanced>& Table();

    bool CopyOption(const SOptionAdvanced& source, SOptionAdvanced& destination) const;
    bool ResetToDefault();
    bool SetOption(const SOptionAdvanced& option);
    bool GetOption(SOptionAdvanced& option) const;
    // NbWindow below 1 raises COptionFileError.
    bool ReadOptionFile(const std::string& path);
    void ReadOptionFile(const CIniFile& ini);
    bool WriteOptionFile(const std::string& path) const;
    void WriteOptionFile(CIniFile& ini) const;

    std::int32_t GetNbFilm() const { return m_option.NbFilm.m_value; }
    std::int32_t GetDefaultNbFilm() const { return m_default.NbFilm.m_value; }
    void SetNbFilm(std::int32_t value) { m_option.NbFilm.m_value = value; }
    std::int32_t GetNbWindow() const { return m_option.NbWindow.m_value; }
    std::int32_t GetDefaultNbWindow() const { return m_default.NbWindow.m_value; }
    void SetNbWindow(std::int32_t value) { m_option.NbWindow.m_value = value; }
    bool GetThrowWarning() const { return m_option.ThrowWarning.m_value; }
    bool GetDefaultThrowWarning() const { return m_default.ThrowWarning.m_value; }
    void SetThrowWarning(bool value) { m_option.ThrowWarning.m_value = value; }
    double GetFactorB() const { return m_option.FactorB; }
    double GetDefaultFactorB() const { return m_default.FactorB; }
    void SetFactorB(double value) { m_option.FactorB = value; }
    double GetFactorK() const { return m_option.FactorK; }
    double GetDefaultFactorK() const { return m_default.FactorK; }
    void SetFactorK(double value) { m_option.FactorK = value; }
    double GetFactorL() const { return m_option.FactorL; }
    double GetDefaultFactorL() const { return m_default.FactorL; }
    void SetFactorL(double value) { m_option.FactorL = value; }
    double GetFactorM() const { return m_option.FactorM; }
    double GetDefaultFactorM() const { return m_default.FactorM; }
    void SetFactorM(double value) { m_option.FactorM = value; }

private:
    SOptionAdvanced m_option;
    SOptionAdvanced m_default;
    SOptionAdvanced m_minimum;
    SOptionAdvanced m_maximum;
};
