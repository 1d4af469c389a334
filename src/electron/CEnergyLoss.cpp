#include "electron/CEnergyLoss.h"

#include "data/PhysicalConstants.h"
#include "options/SOptionSpecimen.h"

#include <algorithm>
#include <cmath>

CEnergyLoss::CEnergyLoss(const SOptionSpecimen& specimen) : m_compute(&CEnergyLoss::ComputeJoyLuo)
{
    m_nbRegion = std::clamp<int>(specimen.NbRegion, 0, static_cast<int>(specimen.Region.size()));
    for (int r = 0; r < m_nbRegion; ++r) {
        const SRegion& region = specimen.Region[r];
        const int count = std::clamp<int>(region.NbElement, 0, static_cast<int>(region.Element.size()));
        m_nbElement.push_back(count);
        std::vector<double> factors, inverseJ, k;
        for (int n = 0; n < count; ++n) {
            const SElement& element = region.Element[n];
            factors.push_back(element.Z * element.AtomicDensity / PhysicalConstants::AvogadroNumber);
            inverseJ.push_back(element.J != 0.0 ? 1.0 / element.J : 1.0);
            k.push_back(element.K);
        }
        m_stoppingFactor.push_back(std::move(factors));
        m_inverseJ.push_back(std::move(inverseJ));
        m_k.push_back(std::move(k));
    }
}
