#pragma once

#include <cstdint>
#include <vector>

// One loaded mass absorption table of an element: photon energies and mass
// absorption coefficients in file order.
struct ElementMac {
    int32_t m_atomicNumber = 0;
    double m_energyMin_eV = 0.0;
    double m_energyMax_eV = 0.0;
    std::vector<double> m_photonEnergies_eV;
    std::vector<double> m_massAbsorptionCoefficients;  // cm2/g, one per energy
};
