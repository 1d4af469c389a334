#include "options/COptionPhysicsModelHandle.h"

#include "options/COptionFileReader.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <limits>

COptionPhysicsModelHandle::COptionPhysicsModelHandle()
{
    auto limits = [&](auto member, auto def, auto min, auto max) {
        m_default.*member = def;
        m_minimum.*member = min;
        m_maximum.*member = max;
    };
    using Code = std::int8_t;
    using R = SOptionPhysicsModel;
    limits(&R::TypeTotalCrossSection, Code{8}, Code{0}, Code{8});
    limits(&R::TypePartialCrossSection, Code{8}, Code{0}, Code{8});
    limits(&R::TypeAtomicPotentialMott, Code{2}, Code{0}, Code{3});
    limits(&R::TypeRandomGenerator, Code{5}, Code{3}, Code{6});
    limits(&R::IdumFixed, false, false, true);
    limits(&R::Idum, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    limits(&R::TypeEnergyLoss, Code{0}, Code{0}, Code{0});
    limits(&R::TypeXRayCrossSectionBremsstrahlung, Code{1}, Code{1}, Code{1});
    limits(&R::TypeXRayCrossSectionCharacteristic, Code{1}, Code{1}, Code{1});
    limits(&R::TypeMAC, Code{2}, Code{0}, Code{2});
    limits(&R::TypeDirectionCosines, Code{0}, Code{0}, Code{2});
    limits(&R::TypeIonisationPotential, Code{0}, Code{0}, Code{0});
    limits(&R::MinimumElectronEnergy, 50.0, 0.0, DBL_MAX);
}

bool COptionPhysicsModelHandle::CopyOption(const SOptionPhysicsModel& source,
                                           SOptionPhysicsModel& destination) const
{
    destination = source;
    return false;
}

bool COptionPhysicsModelHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionPhysicsModelHandle::SetOption(const SOptionPhysicsModel& option) { return CopyOption(option, m_option); }
bool COptionPhysicsModelHandle::GetOption(SOptionPhysicsModel& option) const { return CopyOption(m_option, option); }

bool COptionPhysicsModelHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionPhysicsModelHandle::ReadOptionFile(const CIniFile& ini)
{
    const COptionFileReader r(ini, m_section);
    using R = SOptionPhysicsModel;
    SOptionPhysicsModel& o = m_option;
    const auto code = [&](const char* key, std::int8_t R::*member) {
        return static_cast<std::int8_t>(
            r.Integer(key, m_default.*member, m_minimum.*member, m_maximum.*member));
    };
    o.TypeTotalCrossSection = code("TypeTotalCrossSection", &R::TypeTotalCrossSection);
    o.TypePartialCrossSection = code("TypePartialCrossSection", &R::TypePartialCrossSection);
    o.TypeAtomicPotentialMott = code("TypeAtomicPotentialMott", &R::TypeAtomicPotentialMott);
    o.TypeRandomGenerator = code("TypeRandomGenerator", &R::TypeRandomGenerator);
    o.IdumFixed = r.Bool("IdumFixed", m_default.IdumFixed);
    o.Idum = r.Integer("Idum", m_default.Idum, m_minimum.Idum, m_maximum.Idum);
    o.TypeEnergyLoss = code("TypeEnergyLoss", &R::TypeEnergyLoss);
    o.TypeXRayCrossSectionBremsstrahlung =
        code("TypeXRayCrossSectionBremsstrahlung", &R::TypeXRayCrossSectionBremsstrahlung);
    o.TypeXRayCrossSectionCharacteristic =
        code("TypeXRayCrossSectionCharacteristic", &R::TypeXRayCrossSectionCharacteristic);
    o.TypeMAC = code("TypeMAC", &R::TypeMAC);
    o.TypeDirectionCosines = code("TypeDirectionCosines", &R::TypeDirectionCosines);
    o.TypeIonisationPotential = code("TypeIonisationPotential", &R::TypeIonisationPotential);
    o.MinimumElectronEnergy = r.Float("MinimumElectronEnergy", m_default.MinimumElectronEnergy,
                                      m_minimum.MinimumElectronEnergy, m_maximum.MinimumElectronEnergy);
}

bool COptionPhysicsModelHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionPhysicsModelHandle::WriteOptionFile(CIniFile& ini) const
{
    const std::string& s = m_section;
    const SOptionPhysicsModel& o = m_option;
    ini.WriteInteger(s, "TypeTotalCrossSection", o.TypeTotalCrossSection);
    ini.WriteInteger(s, "TypePartialCrossSection", o.TypePartialCrossSection);
    ini.WriteInteger(s, "TypeAtomicPotentialMott", o.TypeAtomicPotentialMott);
    ini.WriteInteger(s, "TypeRandomGenerator", o.TypeRandomGenerator);
    ini.WriteBool(s, "IdumFixed", o.IdumFixed);
    ini.WriteInteger(s, "Idum", o.Idum);
    ini.WriteInteger(s, "TypeEnergyLoss", o.TypeEnergyLoss);
    ini.WriteInteger(s, "TypeXRayCrossSectionBremsstrahlung", o.TypeXRayCrossSectionBremsstrahlung);
    ini.WriteInteger(s, "TypeXRayCrossSectionCharacteristic", o.TypeXRayCrossSectionCharacteristic);
    ini.WriteInteger(s, "TypeMAC", o.TypeMAC);
    ini.WriteInteger(s, "TypeDirectionCosines", o.TypeDirectionCosines);
    ini.WriteInteger(s, "TypeIonisationPotential", o.TypeIonisationPotential);
    ini.WriteFloat(s, "MinimumElectronEnergy", o.MinimumElectronEnergy);
}
