#include "options/COptionGeneralHandle.h"

#include "platform/CIniFile.h"

COptionGeneralHandle::COptionGeneralHandle()
{
    for (OptionsGeneral* copy : {&m_default, &m_minimum, &m_maximum})
        copy->SetFileName("", true);
}

bool COptionGeneralHandle::CopyOption(const OptionsGeneral& source, OptionsGeneral& destination) const
{
    destination.SetFileName(source.GetFileName(), source.IsDefaultFileName());
    return false;
}

bool COptionGeneralHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionGeneralHandle::SetOption(const OptionsGeneral& option) { return CopyOption(option, m_option); }
bool COptionGeneralHandle::GetOption(OptionsGeneral& option) const { return CopyOption(m_option, option); }

bool COptionGeneralHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionGeneralHandle::ReadOptionFile(const CIniFile& ini)
{
}

bool COptionGeneralHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionGeneralHandle::WriteOptionFile(CIniFile& ini) const
{
}

void COptionGeneralHandle::SetFileName(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    const std::string name = dot == std::string::npos ? std::string() : fileName.substr(0, dot);
    m_option.SetFileName(name, name == "default");
}
