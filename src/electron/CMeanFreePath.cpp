#include "electron/CMeanFreePath.h"

#include "options/SOptionSpecimen.h"

#include <algorithm>

CMeanFreePath::CMeanFreePath(const SOptionSpecimen& specimen)
    : m_compute(&CMeanFreePath::ComputeFromTotalCrossSections)
{
    m_nbRegion = std::clamp<int>(specimen.NbRegion, 0, static_cast<int>(specimen.Region.size()));
    for (int r = 0; r < m_nbRegion; ++r) {
        const SRegion& region = specimen.Region[r];
        const int count = std::clamp<int>(region.NbElement, 0, static_cast<int>(region.Element.size()));
        m_nbElement.push_back(count);
        std::vector<double> densities;
        for (int k = 0; k < count; ++k)
            densities.push_back(region.Element[k].AtomicDensity * 1e-21);
        m_atomDensity.push_back(std::move(densities));
    }
}

double CMeanFreePath::ComputeFromTotalCrossSections(const std::vector<std::vector<double>>& sigma,
                                                    int region) const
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
