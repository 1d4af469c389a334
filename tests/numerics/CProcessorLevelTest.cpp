// The cap of KORVALIS_CPU_CAP: what each value names, and that every path of
// the batch math keeps within it, so that the tests run under a cap take the
// paths of a processor with less.

#include "numerics/CBatchLanes.h"
#include "numerics/CBatchShares.h"
#include "numerics/CProcessorLevel.h"
#include "numerics/CWideVectors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using ELevel = CProcessorLevel::ELevel;

TEST(ProcessorLevel, EachValueOfTheCapNamesItsLevel)
{
    const struct {
        const char* value;
        std::optional<ELevel> cap;
    } cases[] = {
        {nullptr, ELevel::Avx512},  {"", ELevel::Avx512},   {"avx512", ELevel::Avx512}, {"avx2", ELevel::Avx2},
        {"none", ELevel::None},     {"AVX2", ELevel::Avx2}, {"Avx2", ELevel::Avx2},     {"NONE", ELevel::None},
        {"AVX512", ELevel::Avx512}, {"avx", std::nullopt},  {"avx2 ", std::nullopt},    {"0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CProcessorLevel::CapOf(c.value), c.cap) << (c.value != nullptr ? c.value : "(unset)");
}

TEST(ProcessorLevel, NoPathIsWiderThanTheCapOfTheEnvironment)
{
    // A value that names no cap caps nothing: the tests run under it would
    // check the widest paths alone, as if capped.
    const std::optional<ELevel> cap = CProcessorLevel::CapOf(std::getenv("KORVALIS_CPU_CAP"));
    ASSERT_TRUE(cap.has_value()) << "KORVALIS_CPU_CAP=" << std::getenv("KORVALIS_CPU_CAP") << " names no cap";
    const ELevel level = CProcessorLevel::Level();
    EXPECT_LE(level, *cap);

    // Each width is a path of its own exactly where the level has it; below,
    // the next narrower stands in.
    const bool lanes = level >= ELevel::Avx2;
    const bool eight = level >= ELevel::Avx512;
    EXPECT_EQ(CBatchLanes::LanesAvailable(), lanes);
    EXPECT_EQ(&CBatchLanes::One() != &CBatchLanes::Library(), lanes);
    EXPECT_EQ(&CBatchLanes::Four() != &CBatchLanes::One(), lanes);
    EXPECT_EQ(&CBatchLanes::Eight() != &CBatchLanes::Four(), eight);
    EXPECT_EQ(CWideVectors::ProcessorHasThem(), eight);
    EXPECT_EQ(&CBatchShares::Eight() != &CBatchShares::Narrow(), eight);
    EXPECT_EQ(&CBatchLanes::Chosen(),
              CWideVectors::PlainPathsForced() ? &CBatchLanes::One() : &CBatchLanes::Eight());
}

}  // namespace
