/*
 * Declares the result-distribution handle as inline getters and setters over the record copy
 * m_option, which it inherits from TOptionHandle. TOptionHandle takes the handle class itself as
 * its first template argument. Each setter writes its one field as given, so a count and its
 * Compute switch change independently of each other.
 */
#pragma once

#include "options/SOptionResultDistribution.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <string>

class CIniFile;

// Option handle of the electron distribution switches and channel counts,
// section "ResultDistribution". Nothing is converted or clamped: a count of
// 0 or less is kept as given (it switches that distribution off). The file
// order of the keys differs from the record order for the energy-loss and
// absorbed-electron distributions; a key "ComputeXRayDistribution" in the
// file has no field and is left as it stands.
class COptionResultDistributionHandle
    : public TOptionHandle<COptionResultDistributionHandle, SOptionResultDistribution>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionResultDistribution>& Table();

    // Each switch is a bool here. The table gives the same switch the form Switch, limited from 0
    // to 1.
    bool GetComputeBSEDistribution() const { return m_option.ComputeBSEDistribution; }
    void SetComputeBSEDistribution(bool value) { m_option.ComputeBSEDistribution = value; }
    // Counts are std::int32_t. The editing minimum of 1 is not applied here: SetNbBSEDepth(-5)
    // stores -5, and GetNbBSEDepth then returns -5.
    std::int32_t GetNbBSEDepth() const { return m_option.NbBSEDepth; }
    void SetNbBSEDepth(std::int32_t value) { m_option.NbBSEDepth = value; }
    // Each view switch sits beside the overall ComputeBSEDistribution switch. Setting the overall
    // switch off leaves the view switches as they were, so they keep their values if it is turned
    // on again.
    bool GetComputeBSEDepth() const { return m_option.ComputeBSEDepth; }
    void SetComputeBSEDepth(bool value) { m_option.ComputeBSEDepth = value; }
    std::int32_t GetNbBSERadial() const { return m_option.NbBSERadial; }
    void SetNbBSERadial(std::int32_t value) { m_option.NbBSERadial = value; }
    bool GetComputeBSERadial() const { return m_option.ComputeBSERadial; }
    void SetComputeBSERadial(bool value) { m_option.ComputeBSERadial = value; }
    std::int32_t GetNbBSESpatial() const { return m_option.NbBSESpatial; }
    void SetNbBSESpatial(std::int32_t value) { m_option.NbBSESpatial = value; }
    bool GetComputeBSESpatial() const { return m_option.ComputeBSESpatial; }
    void SetComputeBSESpatial(bool value) { m_option.ComputeBSESpatial = value; }
    void SetNbBSELateral(std::int32_t value) { m_option.NbBSELateral = value; }
    bool GetComputeBSELateral() const { return m_option.ComputeBSELateral; }
    void SetComputeBSELateral(bool value) { m_option.ComputeBSELateral = value; }
    std::int32_t GetNbBSEEnergy() const { return m_option.NbBSEEnergy; }
    void SetNbBSEEnergy(std::int32_t value) { m_option.NbBSEEnergy = value; }
    bool GetComputeBSEEnergy() const { return m_option.ComputeBSEEnergy; }
    void SetComputeBSEEnergy(bool value) { m_option.ComputeBSEEnergy = value; }
    // The angular count defaults to 200 in the table, as the depth and radial counts do.
    std::int32_t GetNbBSEAngular() const { return m_option.NbBSEAngular; }
    void SetNbBSEAngular(std::int32_t value) { m_option.NbBSEAngular = value; }
    bool GetComputeBSEAngular() const { return m_option.ComputeBSEAngular; }
    void SetComputeBSEAngular(bool value) { m_option.ComputeBSEAngular = value; }
    // The secondary-electron switch is the only one whose table default is 0. It has no channel
    // count.
    bool GetComputeSEDistribution() const { return m_option.ComputeSEDistribution; }
    void SetComputeSEDistribution(bool value) { m_option.ComputeSEDistribution = value; }
    // Start of the energy-loss group: one overall switch, then a count and a switch for each view.
    bool GetComputeEnergyLossDistribution() const { return m_option.ComputeEnergyLossDistribution; }
    void SetComputeEnergyLossDistribution(bool value) { m_option.ComputeEnergyLossDistribution = value; }
    std::int32_t GetNbEnergyLossDepth() const { return m_option.NbEnergyLossDepth; }
    void SetNbEnergyLossDepth(std::int32_t value) { m_option.NbEnergyLossDepth = value; }
    bool GetComputeEnergyLossDepth() const { return m_option.ComputeEnergyLossDepth; }
    void SetComputeEnergyLossDepth(bool value) { m_option.ComputeEnergyLossDepth = value; }
    std::int32_t GetNbEnergyLossRadial() const { return m_option.NbEnergyLossRadial; }
    void SetNbEnergyLossRadial(std::int32_t value) { m_option.NbEnergyLossRadial = value; }
    bool GetComputeEnergyLossRadial() const { return m_option.ComputeEnergyLossRadial; }
    void SetComputeEnergyLossRadial(bool value) { m_option.ComputeEnergyLossRadial = value; }
    std::int32_t GetNbEnergyLossSpatial() const { return m_option.NbEnergyLossSpatial; }
    void SetNbEnergyLossSpatial(std::int32_t value) { m_option.NbEnergyLossSpatial = value; }
    bool GetComputeEnergyLossSpatial() const { return m_option.ComputeEnergyLossSpatial; }
    void SetComputeEnergyLossSpatial(bool value) { m_option.ComputeEnergyLossSpatial = value; }
    // The lateral energy-loss switch stands alone: neither the table nor this handle pairs it with
    // a channel count.
    bool GetComputeEnergyLossLateral() const { return m_option.ComputeEnergyLossLateral; }
    void SetComputeEnergyLossLateral(bool value) { m_option.ComputeEnergyLossLateral = value; }
    // Start of the absorbed-electron group, which follows the same pattern as the backscattered
    // group.
    bool GetComputeElectronDistribution() const { return m_option.ComputeElectronDistribution; }
    void SetComputeElectronDistribution(bool value) { m_option.ComputeElectronDistribution = value; }
    std::int32_t GetNbElectronDepth() const { return m_option.NbElectronDepth; }
    void SetNbElectronDepth(std::int32_t value) { m_option.NbElectronDepth = value; }
    bool GetComputeElectronDepth() const { return m_option.ComputeElectronDepth; }
    void SetComputeElectronDepth(bool value) { m_option.ComputeElectronDepth = value; }
    std::int32_t GetNbElectronRadial() const { return m_option.NbElectronRadial; }
    void SetNbElectronRadial(std::int32_t value) { m_option.NbElectronRadial = value; }
    bool GetComputeElectronRadial() const { return m_option.ComputeElectronRadial; }
    void SetComputeElectronRadial(bool value) { m_option.ComputeElectronRadial = value; }
    void SetNbElectronLateral(std::int32_t value) { m_option.NbElectronLateral = value; }
    bool GetComputeElectronLateral() const { return m_option.ComputeElectronLateral; }
    void SetComputeElectronLateral(bool value) { m_option.ComputeElectronLateral = value; }
    // The spatial count defaults to 50, as the lateral count of this group does.
    std::int32_t GetNbElectronSpatial() const { return m_option.NbElectronSpatial; }
    void SetNbElectronSpatial(std::int32_t value) { m_option.NbElectronSpatial = value; }
    bool GetComputeElectronSpatial() const { return m_option.ComputeElectronSpatial; }
    void SetComputeElectronSpatial(bool value) { m_option.ComputeElectronSpatial = value; }
};
