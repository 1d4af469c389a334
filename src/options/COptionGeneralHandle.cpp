/*
 * Gives the name handle an empty key table, sets its default, minimum and maximum to the empty
 * default name, and takes the current name from a file name.
 */
#include "options/COptionGeneralHandle.h"

#include "platform/CIniFile.h"

const COptionTable<OptionsGeneral>& COptionGeneralHandle::Table()
{
    static const COptionTable<OptionsGeneral> table("", {});
    return table;
}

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

void COptionGeneralHandle::SetFileName(const std::string& fileName)
{
    // For "default.ini" the name is "default" and is marked as default; "settings", which has no
    // dot, gives an empty name.
    const size_t dot = fileName.rfind('.');
    const std::string name = dot == std::string::npos ? std::string() : fileName.substr(0, dot);
    m_option.SetFileName(name, name == "default");
}
