#include "options/COptionPhysicsModelHandle.h"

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
    CIniFile ini(path);
    const std::string& s = m_section;
    SOptionPhysicsModel& o = m_option;
    const SOptionPhysicsModel& d = m_default;
    auto code = [&](const char* key, std::int8_t fallback) {
        return static_cast<std::int8_t>(ini.ReadInteger(s, key, fallback));
    };
    o.TypeTotalCrossSection = code("TypeTotalCrossSection", d.TypeTotalCrossSection);
    o.TypePartialCrossSection = code("TypePartialCrossSection", d.TypePartialCrossSection);
    o.TypeAtomicPotentialMott = code("TypeAtomicPotentialMott", d.TypeAtomicPotentialMott);
    o.TypeRandomGenerator = code("TypeRandomGenerator", d.TypeRandomGenerator);
    o.IdumFixed = ini.ReadBool(s, "IdumFixed", d.IdumFixed);
    o.Idum = ini.ReadInteger(s, "Idum", d.Idum);
    o.TypeEnergyLoss = code("TypeEnergyLoss", d.TypeEnergyLoss);
    o.TypeXRayCrossSectionBremsstrahlung =
        code("TypeXRayCrossSectionBremsstrahlung", d.TypeXRayCrossSectionBremsstrahlung);
    o.TypeXRayCrossSectionCharacteristic =
        code("TypeXRayCrossSectionCharacteristic", d.TypeXRayCrossSectionCharacteristic);
    o.TypeMAC = code("TypeMAC", d.TypeMAC);
    o.TypeDirectionCosines = code("TypeDirectionCosines", d.TypeDirectionCosines);
    o.TypeIonisationPotential = code("TypeIonisationPotential", d.TypeIonisationPotential);
    o.MinimumElectronEnergy = ini.ReadFloat(s, "MinimumElectronEnergy", d.MinimumElectronEnergy);
    ini.UpdateFile();
    return false;
}

bool COptionPhysicsModelHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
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
    ini.UpdateFile();
    return false;
}
