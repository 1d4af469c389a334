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
