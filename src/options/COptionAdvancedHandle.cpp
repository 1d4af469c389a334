#include "options/COptionAdvancedHandle.h"

#include "options/COptionFileError.h"
#include "options/COptionFileReader.h"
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
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionAdvancedHandle::ReadOptionFile(const CIniFile& ini)
{
    const COptionFileReader r(ini, m_section);
    using A = SOptionAdvanced;
    const auto factor = [&](const char* key, double A::*member) {
        return r.Float(key, m_default.*member, m_minimum.*member, m_maximum.*member);
    };
    SetThrowWarning(r.Bool("ThrowWarning", GetDefaultThrowWarning()));
    SetNbFilm(r.Integer("NbFilm", GetDefaultNbFilm(), m_minimum.NbFilm.m_value, m_maximum.NbFilm.m_value));
    // The bremsstrahlung needs at least one energy window.
    SetNbWindow(r.Integer("NbWindow", GetDefaultNbWindow(), m_minimum.NbWindow.m_value,
                          m_maximum.NbWindow.m_value));
    SetFactorB(factor("FactorB", &A::FactorB));
    SetFactorK(factor("FactorK", &A::FactorK));
    SetFactorL(factor("FactorL", &A::FactorL));
    SetFactorM(factor("FactorM", &A::FactorM));
}

bool COptionAdvancedHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionAdvancedHandle::WriteOptionFile(CIniFile& ini) const
{
    const std::string& s = m_section;
    ini.WriteBool(s, "ThrowWarning", GetThrowWarning());
    ini.WriteInteger(s, "NbFilm", GetNbFilm());
    ini.WriteInteger(s, "NbWindow", GetNbWindow());
    ini.WriteFloat(s, "FactorB", GetFactorB());
    ini.WriteFloat(s, "FactorK", GetFactorK());
    ini.WriteFloat(s, "FactorL", GetFactorL());
    ini.WriteFloat(s, "FactorM", GetFactorM());
}
