#include "numerics/CBatchLanes.h"

#include "numerics/LaneTargets.h"
#include "numerics/SAcosSeries.h"
#include "numerics/SCosSinSeries.h"
#include "numerics/SDoubleDouble.h"
#include "numerics/SExpTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(KORVALIS_LANES_FOUR_BEGIN)
#include <immintrin.h>

namespace {

KORVALIS_LANES_FOUR_BEGIN
namespace four {
#include "numerics/SFourLanes.h"
using W = SFourLanes;
#include "numerics/LaneKernels.h"
}  // namespace four
KORVALIS_LANES_END

KORVALIS_LANES_EIGHT_BEGIN
namespace eight {
#include "numerics/SEightLanes.h"
using W = SEightLanes;
#include "numerics/LaneKernels.h"
}  // namespace eight
KORVALIS_LANES_END

const CBatchLanes::SPaths FourPaths{&four::Exp, &four::Acos, &four::CosSin, &four::Pow, &four::ThreeHalves};
const CBatchLanes::SPaths EightPaths{&eight::Exp, &eight::Acos, &eight::CosSin, &eight::Pow, &eight::ThreeHalves};

}  // namespace

const CBatchLanes::SPaths* CBatchLanes::Four() { return &FourPaths; }

const CBatchLanes::SPaths* CBatchLanes::Eight() { return &EightPaths; }

#else

const CBatchLanes::SPaths* CBatchLanes::Four() { return nullptr; }

const CBatchLanes::SPaths* CBatchLanes::Eight() { return nullptr; }

#endif
