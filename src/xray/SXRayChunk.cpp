/*
 * Sizes the chunk scratch for one run point: running totals of the regions' element counts give
 * each region's ionisation offset, and the largest region sets the room for the batched exps.
 */
#include "xray/SXRayChunk.h"

#include <algorithm>

void SXRayChunk::Allocate(const std::vector<std::size_t>& elementsOfRegions, int points, int windows, int lines)
{
    std::size_t mostElements = 0;
    std::size_t elements = 0;
    elementStart.resize(elementsOfRegions.size());
    for (std::size_t r = 0; r < elementsOfRegions.size(); ++r) {
        // Region r starts after all earlier regions' elements; counts {2, 3} give starts {0, 2}
        // and 5 elements.
        elementStart[r] = elements;
        elements += elementsOfRegions[r];
        mostElements = std::max(mostElements, elementsOfRegions[r]);
    }
    // With 64 steps and at most 3 elements per region, this gives 192 pairs.
    const std::size_t pairs = Steps * mostElements;
    // Each pair gets room for the continuum's exps plus one per line.
    argument.resize(pairs * (CXRayCrossSection::BremsstrahlungExpCount + static_cast<std::size_t>(lines)));
    power.resize(argument.size());
    factors.resize(pairs);
    stepFirstPair.resize(Steps);
    stepFirstSlot.resize(Steps);
    ionisation.resize(elements * Shells * Steps);
    for (std::vector<double>* perPoint : {&stepCosine, &stepAngle, &stepCosTheta, &stepSinTheta})
        perPoint->resize(static_cast<std::size_t>(points));
    for (std::vector<double>* perWindow : {&windowSum, &windowCrossSection, &windowExponent, &windowPower})
        perWindow->resize(static_cast<std::size_t>(windows));
}
