#pragma once

#include "numerics/CBatchLanes.h"

// The paths built for each width's instructions, by the files built with
// them (CBatchLanesFour.cpp: one and four lanes, AVX2 and FMA;
// CBatchLanesEight.cpp: AVX-512F); null where this build has none. Only
// CBatchLanes calls them, and runs a path only where the processor has its
// instructions.
namespace LaneWidths {
const CBatchLanes::SPaths* One();
const CBatchLanes::SPaths* Four();
const CBatchLanes::SPaths* Eight();
}  // namespace LaneWidths
