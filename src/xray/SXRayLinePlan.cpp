#include "xray/SXRayLinePlan.h"

#include <algorithm>

void SXRayLinePlan::Allocate(const std::vector<std::size_t>& elementsOfRegions, std::size_t shellsPerElement,
                             std::size_t linesPerElement)
{
    const std::size_t regions = elementsOfRegions.size();
    shellStart.resize(regions);
    lineStart.resize(regions);
    shellCount.assign(regions, 0);
    expCount.assign(regions, 0);
    std::size_t elements = 0;
    for (std::size_t r = 0; r < regions; ++r) {
        shellStart[r] = elements * shellsPerElement;
        lineStart[r] = elements * linesPerElement;
        elements += elementsOfRegions[r];
    }
    shells.resize(elements * shellsPerElement);
    lines.resize(elements * linesPerElement);
    mac.resize(lines.size());
}

void SXRayLinePlan::Clear()
{
    std::fill(shellCount.begin(), shellCount.end(), 0);
    std::fill(expCount.begin(), expCount.end(), 0);
}
