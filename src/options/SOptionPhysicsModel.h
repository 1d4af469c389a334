#pragma once

#include <cstdint>
#include <iosfwd>

// Model codes, the seed and the energy at which the walk of an electron
// ends.
struct SOptionPhysicsModel {
    std::int8_t TypeTotalCrossSection = 8;
    std::int8_t TypePartialCrossSection = 8;
    std::int8_t TypeAtomicPotentialMott = 2;
    std::int8_t TypeRandomGenerator = 5;
    bool IdumFixed = true;  // false: each run point draws a seed of its own
    std::int32_t Idum = -1;
    std::int8_t TypeEnergyLoss = 0;
    std::int8_t TypeXRayCrossSectionBremsstrahlung = 1;
    std::int8_t TypeXRayCrossSectionCharacteristic = 1;
    std::int8_t TypeMAC = 2;
    std::int8_t TypeDirectionCosines = 0;
    std::int8_t TypeIonisationPotential = 0;
    double MinimumElectronEnergy = 0.0;  // eV
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionPhysicsModel& record);
std::istream& operator>>(std::istream& is, SOptionPhysicsModel& record);
