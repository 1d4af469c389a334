#pragma once

#include <algorithm>
#include <vector>

struct SOptionSpecimen;

// Elastic mean free path of a region from the total elastic cross sections
// of its elements: lambda = 1 / sum(sigma_k N_k), 0 when the sum is 0.
// The atom densities are taken at construction.
class CMeanFreePath
{
public:
    explicit CMeanFreePath(const SOptionSpecimen& specimen);

    // sigma: per region and element the total elastic cross section (nm2).
    // Returns lambda in nm; 0 for a region that does not exist.
    double ComputeMeanFreePath(const std::vector<std::vector<double>>& sigma, int region) const
    {
        // Called directly, so that it inlines into the walk.
        if (m_compute == &CMeanFreePath::ComputeFromTotalCrossSections)
            return ComputeFromTotalCrossSections(sigma, region);
        return (this->*m_compute)(sigma, region);
    }

    double ComputeFromTotalCrossSections(const std::vector<std::vector<double>>& sigma, int region) const
    {
        if (region < 0 || region >= m_nbRegion || region >= static_cast<int>(sigma.size()))
            return 0.0;
        const std::vector<double>& sigmas = sigma[region];
        const std::vector<double>& densities = m_atomDensity[region];
        const int count = std::min<int>(m_nbElement[region], static_cast<int>(sigmas.size()));
        double sum = 0.0;
        for (int k = 0; k < count; ++k)
            sum += sigmas[k] * densities[k];
        return sum != 0.0 ? 1.0 / sum : 0.0;
    }

private:
    using Routine = double (CMeanFreePath::*)(const std::vector<std::vector<double>>&, int) const;

    Routine m_compute;
    int m_nbRegion;
    std::vector<int> m_nbElement;
    std::vector<std::vector<double>> m_atomDensity;  // atoms per nm3
};
