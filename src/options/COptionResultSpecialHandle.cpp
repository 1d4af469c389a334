#include "options/COptionResultSpecialHandle.h"

#include "platform/CIniFile.h"

bool COptionResultSpecialHandle::CopyOption(const SOptionResultSpecial& source,
                                            SOptionResultSpecial& destination) const
{
    destination = source;
    return false;
}

bool COptionResultSpecialHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionResultSpecialHandle::SetOption(const SOptionResultSpecial& option) { return CopyOption(option, m_option); }
bool COptionResultSpecialHandle::GetOption(SOptionResultSpecial& option) const { return CopyOption(m_option, option); }

bool COptionResultSpecialHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionResultSpecialHandle::ReadOptionFile(const CIniFile& ini)
{
}

bool COptionResultSpecialHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionResultSpecialHandle::WriteOptionFile(CIniFile& ini) const
{
}
