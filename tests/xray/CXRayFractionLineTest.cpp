/*
 * Checks how CXRayFractionLine splits a shell's intensity among its lines. The expected fractions
 * come from fitted weights in atomic number Z. For K and L the fractions are each line's weight
 * over the family total. Codes a routine does not handle give 0, and the M routine gives 1 for
 * every code.
 */
#include "xray/CXRayFractionLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected fractions of Ka1, Ka2, Kb1 and Kb2 at atomic number Z, each checked to 1e-3.
struct KCase {
    int Z;
    double ka1, ka2, kb1, kb2;
};

}  // namespace

TEST(CXRayFractionLine, KLineFractions)
{
    const CXRayFractionLine fraction;
    const KCase cases[] = {
        {9, 1.0, 0.0, 0.0, 0.0},
        {10, 100.0 / 150.16, 50.16 / 150.16, 0.0, 0.0},
        {29, 0.580, 0.298, 0.122, 0.0},
        {79, 0.493, 0.290, 0.169, 0.049},
    };
    for (const KCase& c : cases) {
        SCOPED_TRACE(c.Z);
        EXPECT_NEAR(fraction.ComputeKLineFraction(c.Z, LineCodeKa1), c.ka1, 1e-3);
        EXPECT_NEAR(fraction.ComputeKLineFraction(c.Z, LineCodeKa2), c.ka2, 1e-3);
        EXPECT_NEAR(fraction.ComputeKLineFraction(c.Z, LineCodeKb1), c.kb1, 1e-3);
        EXPECT_NEAR(fraction.ComputeKLineFraction(c.Z, LineCodeKb2), c.kb2, 1e-3);
        double sum = 0.0;
        // The loop walks the codes from LineCodeKa1 to LineCodeKb2, so it assumes the four K codes
        // are contiguous. A sum held to 1 within 1e-12 shows that all four share one normalising
        // total.
        for (std::uint8_t code = LineCodeKa1; code <= LineCodeKb2; ++code) {
            sum += fraction.ComputeKLineFraction(c.Z, code);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    // Ne: Ka2 weight from integer powers of Z.
    EXPECT_NEAR(fraction.ComputeKLineFraction(10, LineCodeKa2), (0.4127 + 49.72 + 0.0175 + 0.009512) / 150.16, 1e-6);
}

TEST(CXRayFractionLine, SlightlyNegativeWeightsGiveNegativeFractions)
{
    // Mg Kb1 and Ga Kb2: the fits dip below zero there, and the line filter
    // leaves those lines out.
    const CXRayFractionLine fraction;
    EXPECT_LT(fraction.ComputeKLineFraction(12, LineCodeKb1), 0.0);
    EXPECT_GT(fraction.ComputeKLineFraction(12, LineCodeKb1), -0.01);
    EXPECT_LT(fraction.ComputeKLineFraction(31, LineCodeKb2), 0.0);
}

TEST(CXRayFractionLine, LLineFractions)
{
    const CXRayFractionLine fraction;
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(25, LineCodeLa), 1.0);
    // At Sr (Z 38), La weighs 100 and Lb1 weighs 53, so the total is 153 and Lb2 and Lg add
    // nothing.
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(38, LineCodeLa), 100.0 / 153.0);
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(38, LineCodeLb1), 53.0 / 153.0);
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(38, LineCodeLb2), 0.0);
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(38, LineCodeLg), 0.0);
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(79, LineCodeLa), 100.0 / 187.0);
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(79, LineCodeLg), 10.0 / 187.0);
    // The Lb1 weight is 126.6 ln Z − 407.4 against 100 for La. At Z 29 that is about 18.9, so the
    // fraction is about 18.9 / 118.9 ≈ 0.159.
    const double l = std::log(29.0);
    EXPECT_DOUBLE_EQ(fraction.ComputeLLineFraction(29, LineCodeLb1),
                     (126.6 * l - 407.4) / (100.0 + 126.6 * l - 407.4));
}

TEST(CXRayFractionLine, CodesOutsideARoutineGiveZeroAndMIsOne)
{
    const CXRayFractionLine fraction;
    // Codes outside the K set, from 0 up to 255, give exactly 0.
    for (std::uint8_t code : {0, 5, 6, 9, 10, 11, 12, 255}) {
        EXPECT_EQ(fraction.ComputeKLineFraction(29, code), 0.0) << int(code);
    }
    for (std::uint8_t code : {0, 1, 4, 5, 10, 11}) {
        EXPECT_EQ(fraction.ComputeLLineFraction(79, code), 0.0) << int(code);
    }
    // The M routine gives 1 for every code tried, including 0 and 200.
    for (std::uint8_t code : {0, 1, 11, 200}) {
        EXPECT_EQ(fraction.ComputeMLineFraction(79, code), 1.0);
    }
}
