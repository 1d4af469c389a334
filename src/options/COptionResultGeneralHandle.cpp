#include "options/COptionResultGeneralHandle.h"

#include "options/COptionTable.h"

#include "platform/CIniFile.h"

const COptionTable<SOptionResultGeneral>& COptionResultGeneralHandle::Table()
{
    using F = EOptionForm;
    using R = SOptionResultGeneral;
    static const COptionTable<R> table("OptionResultGeneral", {
        OptionField<&R::DisplayGeneral>("DisplayGeneral", F::Switch, 1, 0, 1),
        OptionField<&R::SaveFile>("SaveFile", F::Switch, 1, 0, 1),
    });
    return table;
}

COptionResultGeneralHandle::COptionResultGeneralHandle()
{
    Table().FillDefaults(m_default);
    Table().FillLimits(m_minimum, m_maximum);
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
    Table().Read(ini, m_option);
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
    Table().Write(ini, m_option);
}
