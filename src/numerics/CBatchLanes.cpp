/*
 * Builds the table of batch functions for each width and picks the one the run uses. The widths
 * fall back in a chain, Eight to Four to One to the C library loops, so each accessor returns a
 * usable table on any processor. The processor checks and the run's choice live in function-local
 * statics, settled on the first call and reused afterwards.
 */
#include "numerics/CBatchLanes.h"

#include "numerics/CProcessorLevel.h"
#include "numerics/CWideVectors.h"
#include "numerics/LaneWidths.h"

#include <cmath>

namespace {

// These fallback loops send each argument through the C library on its own.
void LibraryExp(const double* x, int count, double* values)
{
    for (int k = 0; k < count; ++k)
        values[k] = std::exp(x[k]);
}

void LibraryAcos(const double* c, int count, double* theta)
{
    for (int k = 0; k < count; ++k)
        theta[k] = std::acos(c[k]);
}

void LibraryCosSin(const double* theta, int count, double* cosine, double* sine)
{
    for (int k = 0; k < count; ++k) {
        cosine[k] = std::cos(theta[k]);
        sine[k] = std::sin(theta[k]);
    }
}

void LibraryPow(double a, const double* y, int count, double* values)
{
    for (int k = 0; k < count; ++k)
        values[k] = std::pow(a, y[k]);
}

void LibraryThreeHalves(const double* x, int count, double* values)
{
    for (int k = 0; k < count; ++k)
        values[k] = std::pow(x[k], 1.5);
}

// The order must match the fields of SPaths: exp, acos, cosSin, pow, threeHalves.
const CBatchLanes::SPaths LibraryPaths{&LibraryExp, &LibraryAcos, &LibraryCosSin, &LibraryPow, &LibraryThreeHalves};

// Settled on first use, so that no other file's start-up depends on the
// order in which the files' constants are made.
bool HasLanes()
{
    // Both tables must also exist in this build, so a processor with AVX2 still falls back to the
    // C library when the build has no lanes.
    static const bool has = CProcessorLevel::AtLeast(CProcessorLevel::ELevel::Avx2) && LaneWidths::One() != nullptr
                            && LaneWidths::Four() != nullptr;
    return has;
}

bool HasEightLanes()
{
    // This builds on HasLanes, so eight lanes are never taken without the four.
    static const bool has = HasLanes() && CWideVectors::ProcessorHasThem() && LaneWidths::Eight() != nullptr;
    return has;
}

}  // namespace

const CBatchLanes::SPaths& CBatchLanes::Library() { return LibraryPaths; }

const CBatchLanes::SPaths& CBatchLanes::One() { return HasLanes() ? *LaneWidths::One() : LibraryPaths; }

const CBatchLanes::SPaths& CBatchLanes::Four() { return HasLanes() ? *LaneWidths::Four() : One(); }

const CBatchLanes::SPaths& CBatchLanes::Eight() { return HasEightLanes() ? *LaneWidths::Eight() : Four(); }

const CBatchLanes::SPaths& CBatchLanes::Chosen()
{
    // The choice is bound once. For example, AVX2 without AVX-512F and no forcing gives Eight(),
    // which falls back to Four().
    static const SPaths& chosen = CWideVectors::PlainPathsForced() ? One() : Eight();
    return chosen;
}

bool CBatchLanes::LanesAvailable() { return HasLanes(); }

// This is true for four or eight lanes alike, but false when the run is forced to one lane.
bool CBatchLanes::VectorPathInUse() { return HasLanes() && !CWideVectors::PlainPathsForced(); }
