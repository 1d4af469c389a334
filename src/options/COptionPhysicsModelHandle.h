/*
 * Exposes the physics-model options of the handle: for most codes and for the seed switch, the
 * seed and the minimum energy it has a getter of the current value in m_option, a getter of the
 * default in m_default and a setter writing m_option. The key table comes from Table(), and
 * loading and storing come from the TOptionHandle base.
 */
#pragma once

#include "options/SOptionPhysicsModel.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <string>

class CIniFile;

// Option handle of the physics model codes, the seed and the minimum
// electron energy (eV everywhere), section "PhysicsModel". Codes are stored
// as given; a file holds each code as a value from -128 to 127.
class COptionPhysicsModelHandle : public TOptionHandle<COptionPhysicsModelHandle, SOptionPhysicsModel>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionPhysicsModel>& Table();

    // The setters store the value without checking it against the table's limits.
    std::int8_t GetDefaultTypeTotalCrossSection() const { return m_default.TypeTotalCrossSection; }
    std::int8_t GetTypeTotalCrossSection() const { return m_option.TypeTotalCrossSection; }
    void SetTypeTotalCrossSection(std::int8_t value) { m_option.TypeTotalCrossSection = value; }
    std::int8_t GetDefaultTypePartialCrossSection() const { return m_default.TypePartialCrossSection; }
    std::int8_t GetTypePartialCrossSection() const { return m_option.TypePartialCrossSection; }
    void SetTypePartialCrossSection(std::int8_t value) { m_option.TypePartialCrossSection = value; }
    std::int8_t GetDefaultTypeRandomGenerator() const { return m_default.TypeRandomGenerator; }
    std::int8_t GetTypeRandomGenerator() const { return m_option.TypeRandomGenerator; }
    void SetTypeRandomGenerator(std::int8_t value) { m_option.TypeRandomGenerator = value; }
    // The table gives the seed switch off and the seed -1 as their defaults.
    bool GetDefaultIdumFixed() const { return m_default.IdumFixed; }
    bool GetIdumFixed() const { return m_option.IdumFixed; }
    void SetIdumFixed(bool value) { m_option.IdumFixed = value; }
    // The table accepts the seed over the full 32-bit range, -2147483648 to 2147483647.
    std::int32_t GetDefaultIdum() const { return m_default.Idum; }
    std::int32_t GetIdum() const { return m_option.Idum; }
    void SetIdum(std::int32_t value) { m_option.Idum = value; }
    std::int8_t GetDefaultTypeEnergyLoss() const { return m_default.TypeEnergyLoss; }
    std::int8_t GetTypeEnergyLoss() const { return m_option.TypeEnergyLoss; }
    void SetTypeEnergyLoss(std::int8_t value) { m_option.TypeEnergyLoss = value; }
    // The table limits TypeMAC to 0 through 2 with default 2, and TypeDirectionCosines to 0
    // through 2 with default 0.
    std::int8_t GetDefaultTypeMAC() const { return m_default.TypeMAC; }
    std::int8_t GetTypeMAC() const { return m_option.TypeMAC; }
    void SetTypeMAC(std::int8_t value) { m_option.TypeMAC = value; }
    std::int8_t GetDefaultTypeDirectionCosines() const { return m_default.TypeDirectionCosines; }
    std::int8_t GetTypeDirectionCosines() const { return m_option.TypeDirectionCosines; }
    void SetTypeDirectionCosines(std::int8_t value) { m_option.TypeDirectionCosines = value; }
    std::int8_t GetDefaultTypeIonisationPotential() const { return m_default.TypeIonisationPotential; }
    std::int8_t GetTypeIonisationPotential() const { return m_option.TypeIonisationPotential; }
    void SetTypeIonisationPotential(std::int8_t value) { m_option.TypeIonisationPotential = value; }
    // The table accepts a minimum energy from 0 up to DBL_MAX, with 50 as default; the setter
    // stores any double.
    double GetDefaultMinimumElectronEnergy() const { return m_default.MinimumElectronEnergy; }
    double GetMinimumElectronEnergy() const { return m_option.MinimumElectronEnergy; }
    void SetMinimumElectronEnergy(double eV) { m_option.MinimumElectronEnergy = eV; }
};
