#include "options/COptionAdvancedHandle.h"

#include "options/COptionFileError.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <limits>

COptionAdvancedHandle::COptionAdvancedHandle()
{
    const std::int32_t maxCount = std::numeric_limits<std::int32_t>::max();
    m_default.NbFilm.m_value = 100;
    m_minimum.NbFilm.m_value = 1;
    m_maximum.NbFilm.m_value = maxCount;
    m_default.NbWindow.m_value = 50;
    m_minimum.NbWindow.m_value = 1;
    m_maximum.NbWindow.m_value = maxCount;
    m_default.ThrowWarning.m_value = true;
    m_minimum.ThrowWarning.m_value = false;
    m_maximum.ThrowWarning.m_value = true;
    for (double SOptionAdvanced::*factor :
         {&SOptionAdvanced::FactorB, &SOptionAdvanced::FactorK, &SOptionAdvanced::FactorL,
          &SOptionAdvanced::FactorM}) {
        m_default.*factor = 1.0;
        m_minimum.*factor = 0.0;
        m_maximum.*factor = DBL_MAX;
    }
}

bool COptionAdvancedHandle::CopyOption(const SOptionAdvanced& source,
                                       SOptionAdvanced& destination) const
{
    destination = source;
    return false;
}

bool COptionAdvancedHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionAdvancedHandle::SetOption(const SOptionAdvanced& option) { return CopyOption(option, m_option); }
bool COptionAdvancedHandle::GetOption(SOptionAdvanced& option) const { return CopyOption(m_option, option); }

bool COptionAdvancedHandle::ReadOptionFile(const std::string& path)
{
    CIniFile ini(path);
    const std::string& s = m_section;
    SetThrowWarning(ini.ReadBool(s, "ThrowWarning", GetDefaultThrowWarning()));
    SetNbFilm(ini.ReadInteger(s, "NbFilm", GetDefaultNbFilm()));
    // The bremsstrahlung needs at least one energy window.
    const std::int32_t windows = ini.ReadInteger(s, "NbWindow", GetDefaultNbWindow());
    COptionFileError::CheckRange(path, s, "NbWindow", windows, 1.0,
                                 std::numeric_limits<std::int32_t>::max());
    SetNbWindow(windows);
    SetFactorB(ini.ReadFloat(s, "FactorB", GetDefaultFactorB()));
    SetFactorK(ini.ReadFloat(s, "FactorK", GetDefaultFactorK()));
    SetFactorL(ini.ReadFloat(s, "FactorL", GetDefaultFactorL()));
    SetFactorM(ini.ReadFloat(s, "FactorM", GetDefaultFactorM()));
    ini.UpdateFile();
    return false;
}

bool COptionAdvancedHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    const std::string& s = m_section;
    ini.WriteBool(s, "ThrowWarning", GetThrowWarning());
    ini.WriteInteger(s, "NbFilm", GetNbFilm());
    ini.WriteInteger(s, "NbWindow", GetNbWindow());
    ini.WriteFloat(s, "FactorB", GetFactorB());
    ini.WriteFloat(s, "FactorK", GetFactorK());
    ini.WriteFloat(s, "FactorL", GetFactorL());
    ini.WriteFloat(s, "FactorM", GetFactorM());
    ini.UpdateFile();
    return false;
}
