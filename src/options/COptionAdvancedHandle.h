#pragma once

#include "options/SOptionAdvanced.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <string>

class CIniFile;

// Option handle of the advanced X-ray settings, section "OptionAdvanced".
// The accessors of NbFilm, NbWindow and ThrowWarning work on the values of
// the named records; their display names stay as the record gives them.
class COptionAdvancedHandle : public TOptionHandle<COptionAdvancedHandle, SOptionAdvanced>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionAdvanced>& Table();

    // NbWindow below 1 raises COptionFileError.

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
};
