#include "options/COptionResultDistributionHandle.h"

#include "options/COptionFileReader.h"
#include "platform/CIniFile.h"

#include <limits>
#include <type_traits>

namespace {

using R = SOptionResultDistribution;

// One key of the section: a switch or a channel count.
struct Key {
    const char* name;
    bool R::*flag;
    std::int32_t R::*count;
};

// The keys in the order of the file.
const Key kFileOrder[] = {
    {"ComputeBSEDistribution", &R::ComputeBSEDistribution, nullptr},
    {"NbBSEDepth", nullptr, &R::NbBSEDepth},
    {"ComputeBSEDepth", &R::ComputeBSEDepth, nullptr},
    {"NbBSERadial", nullptr, &R::NbBSERadial},
    {"ComputeBSERadial", &R::ComputeBSERadial, nullptr},
    {"NbBSESpatial", nullptr, &R::NbBSESpatial},
    {"ComputeBSESpatial", &R::ComputeBSESpatial, nullptr},
    {"NbBSELateral", nullptr, &R::NbBSELateral},
    {"ComputeBSELateral", &R::ComputeBSELateral, nullptr},
    {"NbBSEEnergy", nullptr, &R::NbBSEEnergy},
    {"ComputeBSEEnergy", &R::ComputeBSEEnergy, nullptr},
    {"NbBSEAngular", nullptr, &R::NbBSEAngular},
    {"ComputeBSEAngular", &R::ComputeBSEAngular, nullptr},
    {"ComputeSEDistribution", &R::ComputeSEDistribution, nullptr},
    {"ComputeEnergyLossDistribution", &R::ComputeEnergyLossDistribution, nullptr},
    {"NbEnergyLossDepth", nullptr, &R::NbEnergyLossDepth},
    {"ComputeEnergyLossDepth", &R::ComputeEnergyLossDepth, nullptr},
    {"ComputeEnergyLossLateral", &R::ComputeEnergyLossLateral, nullptr},
    {"NbEnergyLossSpatial", nullptr, &R::NbEnergyLossSpatial},
    {"ComputeEnergyLossSpatial", &R::ComputeEnergyLossSpatial, nullptr},
    {"NbEnergyLossRadial", nullptr, &R::NbEnergyLossRadial},
    {"ComputeEnergyLossRadial", &R::ComputeEnergyLossRadial, nullptr},
    {"ComputeElectronDistribution", &R::ComputeElectronDistribution, nullptr},
    {"NbElectronDepth", nullptr, &R::NbElectronDepth},
    {"ComputeElectronDepth", &R::ComputeElectronDepth, nullptr},
    {"NbElectronRadial", nullptr, &R::NbElectronRadial},
    {"ComputeElectronRadial", &R::ComputeElectronRadial, nullptr},
    {"NbElectronSpatial", nullptr, &R::NbElectronSpatial},
    {"ComputeElectronSpatial", &R::ComputeElectronSpatial, nullptr},
    {"NbElectronLateral", nullptr, &R::NbElectronLateral},
    {"ComputeElectronLateral", &R::ComputeElectronLateral, nullptr},
};

} // namespace

COptionResultDistributionHandle::COptionResultDistributionHandle()
{
    const auto Limits = [this](auto member, auto def) {
        using T = std::remove_reference_t<decltype(m_default.*member)>;
        m_default.*member = def;
        if constexpr (std::is_same_v<T, bool>) {
            m_minimum.*member = false;
            m_maximum.*member = true;
        } else {
            // A count of 0 switches its distribution off.
            m_minimum.*member = 0;
            m_maximum.*member = std::numeric_limits<std::int32_t>::max();
        }
    };
    Limits(&R::ComputeBSEDistribution, true);
    Limits(&R::NbBSEDepth, 200);
    Limits(&R::ComputeBSEDepth, true);
    Limits(&R::NbBSERadial, 200);
    Limits(&R::ComputeBSERadial, true);
    Limits(&R::NbBSESpatial, 50);
    Limits(&R::ComputeBSESpatial, true);
    Limits(&R::NbBSELateral, 50);
    Limits(&R::ComputeBSELateral, true);
    Limits(&R::NbBSEEnergy, 50);
    Limits(&R::ComputeBSEEnergy, true);
    Limits(&R::NbBSEAngular, 200);
    Limits(&R::ComputeBSEAngular, true);
    Limits(&R::ComputeSEDistribution, false);
    Limits(&R::ComputeEnergyLossDistribution, true);
    Limits(&R::NbEnergyLossDepth, 200);
    Limits(&R::ComputeEnergyLossDepth, true);
    Limits(&R::NbEnergyLossRadial, 200);
    Limits(&R::ComputeEnergyLossRadial, true);
    Limits(&R::NbEnergyLossSpatial, 50);
    Limits(&R::ComputeEnergyLossSpatial, true);
    Limits(&R::ComputeEnergyLossLateral, true);
    Limits(&R::ComputeElectronDistribution, true);
    Limits(&R::NbElectronDepth, 200);
    Limits(&R::ComputeElectronDepth, true);
    Limits(&R::NbElectronRadial, 200);
    Limits(&R::ComputeElectronRadial, true);
    Limits(&R::NbElectronLateral, 50);
    Limits(&R::ComputeElectronLateral, true);
    Limits(&R::NbElectronSpatial, 50);
    Limits(&R::ComputeElectronSpatial, true);
}

bool COptionResultDistributionHandle::CopyOption(const SOptionResultDistribution& source,
                                                 SOptionResultDistribution& destination) const
{
    destination = source;
    return false;
}

bool COptionResultDistributionHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionResultDistributionHandle::SetOption(const SOptionResultDistribution& option) { return CopyOption(option, m_option); }
bool COptionResultDistributionHandle::GetOption(SOptionResultDistribution& option) const { return CopyOption(m_option, option); }

bool COptionResultDistributionHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionResultDistributionHandle::ReadOptionFile(const CIniFile& ini)
{
    const COptionFileReader r(ini, m_section);
    for (const Key& key : kFileOrder) {
        if (key.flag)
            m_option.*key.flag = r.Bool(key.name, m_default.*key.flag);
        else
            m_option.*key.count = r.Integer(key.name, m_default.*key.count, m_minimum.*key.count,
                                            m_maximum.*key.count);
    }
}

bool COptionResultDistributionHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionResultDistributionHandle::WriteOptionFile(CIniFile& ini) const
{
    for (const Key& key : kFileOrder) {
        if (key.flag)
            ini.WriteBool(m_section, key.name, m_option.*key.flag);
        else
            ini.WriteInteger(m_section, key.name, m_option.*key.count);
    }
}
