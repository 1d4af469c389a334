#include "options/COptionAdvancedHandle.h"

#include "options/COptionTable.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <limits>

const COptionTable<SOptionAdvanced>& COptionAdvancedHandle::Table()
{
    using F = EOptionForm;
    const double maxCount = std::numeric_limits<std::int32_t>::max();
    using A = SOptionAdvanced;
    static const COptionTable<A> table("OptionAdvanced", {
        OptionField<&A::ThrowWarning, &SOptionBool::m_value>("ThrowWarning", F::Switch, 1, 0, 1),
        OptionField<&A::NbFilm, &SOptionInt::m_value>("NbFilm", F::Integer, 100, 1, maxCount),
        // The bremsstrahlung needs at least one energy window.
        OptionField<&A::NbWindow, &SOptionInt::m_value>("NbWindow", F::Integer, 50, 1, maxCount),
        OptionField<&A::FactorB>("FactorB", F::Number, 1.0, 0.0, DBL_MAX),
        OptionField<&A::FactorK>("FactorK", F::Number, 1.0, 0.0, DBL_MAX),
        OptionField<&A::FactorL>("FactorL", F::Number, 1.0, 0.0, DBL_MAX),
        OptionField<&A::FactorM>("FactorM", F::Number, 1.0, 0.0, DBL_MAX),
    });
    return table;
}

COptionAdvancedHandle::COptionAdvancedHandle()
{
    Table().FillDefaults(m_default);
    Table().FillLimits(m_minimum, m_maximum);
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
    Table().Read(ini, m_option);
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
    Table().Write(ini, m_option);
}
