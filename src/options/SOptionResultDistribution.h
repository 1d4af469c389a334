#pragma once

#include <cstdint>
#include <iosfwd>

// Which electron distributions are computed and with how many channels.
// BSE: backscattered electrons; EnergyLoss: deposited energy; Electron:
// absorbed electrons. Spatial is the x-y grid (channels per axis), Lateral
// the x and y profiles.
struct SOptionResultDistribution {
    bool ComputeBSEDistribution = false;
    std::int32_t NbBSEDepth = 0;
    bool ComputeBSEDepth = false;
    std::int32_t NbBSERadial = 0;
    bool ComputeBSERadial = false;
    std::int32_t NbBSESpatial = 0;
    bool ComputeBSESpatial = false;
    std::int32_t NbBSELateral = 0;
    bool ComputeBSELateral = false;
    std::int32_t NbBSEEnergy = 0;
    bool ComputeBSEEnergy = false;
    std::int32_t NbBSEAngular = 0;
    bool ComputeBSEAngular = false;
    bool ComputeSEDistribution = false;
    bool ComputeEnergyLossDistribution = false;
    std::int32_t NbEnergyLossDepth = 0;
    bool ComputeEnergyLossDepth = false;
    std::int32_t NbEnergyLossRadial = 0;
    bool ComputeEnergyLossRadial = false;
    std::int32_t NbEnergyLossSpatial = 0;
    bool ComputeEnergyLossSpatial = false;
    bool ComputeEnergyLossLateral = false;  // taken from the x-y grid
    bool ComputeElectronDistribution = false;
    std::int32_t NbElectronDepth = 0;
    bool ComputeElectronDepth = false;
    std::int32_t NbElectronRadial = 0;
    bool ComputeElectronRadial = false;
    std::int32_t NbElectronLateral = 0;
    bool ComputeElectronLateral = false;
    std::int32_t NbElectronSpatial = 0;
    bool ComputeElectronSpatial = false;
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionResultDistribution& record);
std::istream& operator>>(std::istream& is, SOptionResultDistribution& record);
