#pragma once

#include <cmath>
#include <vector>

struct SOptionSpecimen;

// Continuous energy loss per unit path length of a region, the Bethe
// relation in the modified form of Joy and Luo (Scanning 11 (1989) 176):
//   dE/ds = -7845.8 / E * sum_k (Z_k N_k / N_A) ln(1.166 (E / J_k + k_k))
// with E in eV, N_k in atoms/cm3 and dE/ds in eV/nm. Elements whose
// logarithm argument is not above 0 add nothing. The element data are taken
// at construction.
class CEnergyLoss
{
public:
    explicit CEnergyLoss(const SOptionSpecimen& specimen);

    // dE/ds (eV/nm, negative for a loss) at energy E (eV) in a region; 0 at
    // E = 0 and for a region that does not exist.
    double ComputeEnergyLoss(double energy_eV, int region) const
    {
        // Called directly, so that it inlines into the walk.
        if (m_compute == &CEnergyLoss::ComputeJoyLuo)
            return ComputeJoyLuo(energy_eV, region);
        return (this->*m_compute)(energy_eV, region);
    }

    double ComputeJoyLuo(double energy_eV, int region) const
    {
        if (energy_eV == 0.0 || region < 0 || region >= m_nbRegion)
            return 0.0;
        const std::vector<double>& factors = m_stoppingFactor[region];
        const std::vector<double>& inverseJ = m_inverseJ[region];
        const std::vector<double>& k = m_k[region];
        double sum = 0.0;
        for (int n = 0; n < m_nbElement[region]; ++n) {
            const double argument = 1.166 * (energy_eV * inverseJ[n] + k[n]);
            if (argument > 0.0)
                sum += factors[n] * std::log(argument);
        }
        return -7845.8 * sum / energy_eV;
    }

private:
    using Routine = double (CEnergyLoss::*)(double, int) const;

    Routine m_compute;
    int m_nbRegion;
    std::vector<int> m_nbElement;
    std::vector<std::vector<double>> m_stoppingFactor;  // Z N / N_A, mol/cm3
    std::vector<std::vector<double>> m_inverseJ;        // 1 / J, 1/eV (1 when J is 0)
    std::vector<std::vector<double>> m_k;
};
