#include "options/COptionResultGeneralHandle.h"

#include "options/COptionFileReader.h"
#include "platform/CIniFile.h"

COptionResultGeneralHandle::COptionResultGeneralHandle()
{
    m_default.DisplayGeneral = true;
    m_minimum.DisplayGeneral = false;
    m_maximum.DisplayGeneral = true;
    m_default.SaveFile = true;
    m_minimum.SaveFile = false;
    m_maximum.SaveFile = true;
}

bool COptionResultGeneralHandle::CopyOption(const SOptionResultGeneral& source,
                                            SOptionResultGeneral& destination) const
{
    destination.DisplayGeneral = source.DisplayGeneral;
    destination.SaveFile = source.SaveFile;
    return false;
}

bool COptionResultGeneralHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionResultGeneralHandle::SetOption(const SOptionResultGeneral& option) { return CopyOption(option, m_option); }
bool COptionResultGeneralHandle::GetOption(SOptionResultGeneral& option) const { return CopyOption(m_option, option); }

bool COptionResultGeneralHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionResultGeneralHandle::ReadOptionFile(const CIniFile& ini)
{
    const COptionFileReader r(ini, m_section);
    SetDisplayGeneral(r.Bool(m_keyDisplayGeneral, GetDefaultDisplayGeneral()));
    SetSaveFile(r.Bool(m_keySaveFile, GetDefaultSaveFile()));
}

bool COptionResultGeneralHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionResultGeneralHandle::WriteOptionFile(CIniFile& ini) const
{
    ini.WriteBool(m_section, m_keyDisplayGeneral, GetDisplayGeneral());
    ini.WriteBool(m_section, m_keySaveFile, GetSaveFile());
}
