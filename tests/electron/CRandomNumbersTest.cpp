#include "electron/CRandomNumbers.h"
#include "options/DerivedValueConsistency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {
constexpr int kRan1 = 3, kRan2 = 4, kRan3 = 5, kRan4 = 6;

std::vector<double> Draw(CRandomNumbers& random, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.GetRandomNumber());
    return values;
}

struct FirstValuesCase {
    int code;
    std::int32_t seed;
    double expected[4];
};

// Sequences of the published algorithms, computed independently of this code.
// clang-format off
const FirstValuesCase kFirstValues[] = {
    {kRan1, -1, {0.4159993529319763, 0.09196489304304123, 0.7564104795455933, 0.5297002196311951}},
    {kRan1, -12345, {0.9231205582618713, 0.3331466019153595, 0.19788841903209686, 0.9494217038154602}},
    {kRan2, -1, {0.28538089990615845, 0.2533581852912903, 0.09346853196620941, 0.608496904373169}},
    {kRan2, -12345, {0.02719932422041893, 0.05895277485251427, 0.23916786909103394, 0.024349430575966835}},
    {kRan3, -1, {0.298227348, 0.7151191680000001, 0.033021107, 0.8743936000000001}},
    {kRan3, -12345, {0.8606066600000001, 0.925464728, 0.418061483, 0.289637592}},
    {kRan4, -1, {0.21912038326263428, 0.20617926120758057, 0.15489411354064941, 0.2660597562789917}},
    {kRan4, -12345, {0.7593482732772827, 0.3476332426071167, 0.35345542430877686, 0.4949476718902588}},
    // The most negative seed: ran3 seeds from absolute values in 64-bit
    // arithmetic; ran1 and ran4 wrap the negation as 32-bit words do.
    {kRan3, std::numeric_limits<std::int32_t>::min(),
     {0.6290955540000001, 0.170237823, 0.43570607, 0.760544271}},
    {kRan1, std::numeric_limits<std::int32_t>::min(),
     {0.4159993529319763, 0.09196489304304123, 0.7564104795455933, 0.5297002196311951}},
    {kRan4, std::numeric_limits<std::int32_t>::min(),
     {0.06810867786407471, 0.5542128086090088, 0.2684134244918823, 0.8715230226516724}},
};
// clang-format on
}  // namespace

TEST(CRandomNumbersTest, FirstValuesOfEachGeneratorFromANegativeSeed)
{
    for (const FirstValuesCase& c : kFirstValues) {
        CRandomNumbers random(c.seed, c.code);
        const std::vector<double> values = Draw(random, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(values[i], c.expected[i]) << "code " << c.code << " seed " << c.seed << " draw " << i;
    }
}

TEST(CRandomNumbersTest, PseudoDesHashGivesThePublishedValues)
{
    struct Case {
        std::uint32_t lword, irword, lwordOut, irwordOut;
    };
    const Case cases[] = {{1, 1, 0x604D1DCE, 0x509C0C23},
                          {1, 99, 0xD97F8571, 0xA66CB41A},
                          {99, 1, 0x7822309D, 0x64300984},
                          {99, 99, 0xD7F376F0, 0x59BA89EB}};
    for (const Case& c : cases) {
        std::uint32_t lword = c.lword, irword = c.irword;
        CRandomNumbers::HashPsdes(lword, irword);
        EXPECT_EQ(lword, c.lwordOut);
        EXPECT_EQ(irword, c.irwordOut);
    }
}

TEST(CRandomNumbersTest, SameNegativeSeedRestartsTheSequenceWhateverRanBefore)
{
    for (int code : {kRan1, kRan2, kRan3, kRan4}) {
        CRandomNumbers first(-77, code);
        const std::vector<double> expected = Draw(first, 50);
        CRandomNumbers other(-5, code);
        Draw(other, 13);
        CRandomNumbers again(-77, code);
        EXPECT_EQ(Draw(again, 50), expected) << "code " << code;
    }
}

TEST(CRandomNumbersTest, PositiveSeedContinuesTheProcessWideState)
{
    // ran3 ignores a positive seed once started; ran4 counts from the seed
    // with the hash key of the last restart.
    CRandomNumbers ran3(-9, kRan3);
    const std::vector<double> sequence = Draw(ran3, 6);
    CRandomNumbers restart3(-9, kRan3);
    Draw(restart3, 3);
    CRandomNumbers continued3(12345, kRan3);
    EXPECT_EQ(Draw(continued3, 3), std::vector<double>(sequence.begin() + 3, sequence.end()));

    CRandomNumbers ran4(-9, kRan4);
    const std::vector<double> sequence4 = Draw(ran4, 6);
    CRandomNumbers continued4(4, kRan4);
    EXPECT_EQ(Draw(continued4, 3), std::vector<double>(sequence4.begin() + 3, sequence4.end()));
    EXPECT_EQ(continued4.GetSeed(), 7);
}

TEST(CRandomNumbersTest, CodesOutsideThreeToSixSelectRan3)
{
    for (int code : {7, 0, -1, 100}) {
        CRandomNumbers reference(-31, kRan3);
        const std::vector<double> expected = Draw(reference, 5);
        CRandomNumbers other(-31, code);
        EXPECT_EQ(Draw(other, 5), expected) << "code " << code;
    }
}

TEST(CRandomNumbersTest, DeviatesStayInTheirRanges)
{
    const std::int32_t seeds[] = {-1,         0,           -161803397,
                                  -161803399, -2000000000, std::numeric_limits<std::int32_t>::min()};
    for (int code : {kRan1, kRan2, kRan3, kRan4}) {
        for (std::int32_t seed : seeds) {
            CRandomNumbers random(seed, code);
            for (int i = 0; i < 20000; ++i) {
                const double x = random.GetRandomNumber();
                ASSERT_GE(x, 0.0) << "code " << code << " seed " << seed;
                ASSERT_LT(x, 1.0) << "code " << code << " seed " << seed;
                if (code == kRan1 || code == kRan2) {
                    ASSERT_GT(x, 0.0);
                    ASSERT_LE(x, 1.0 - 1.2e-7);
                }
            }
        }
    }
}

TEST(CRandomNumbersTest, StatisticsOfNoneOneAndManyDraws)
{
    std::int32_t count = -1;
    double mean = -1, maximum = -1, minimum = -1, variance = -1;

    CRandomNumbers none(-3, kRan3);
    none.GetStatistics(count, mean, maximum, minimum, variance);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(maximum, 0.0);
    EXPECT_EQ(minimum, 1.0);
    EXPECT_EQ(variance, 0.0);

    CRandomNumbers one(-3, kRan3);
    const double x = one.GetRandomNumber();
    one.GetStatistics(count, mean, maximum, minimum, variance);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(mean, x);
    EXPECT_EQ(maximum, x);
    EXPECT_EQ(minimum, x);
    EXPECT_EQ(variance, x * x);

    CRandomNumbers many(-3, kRan3);
    const std::vector<double> values = Draw(many, 3);
    many.GetStatistics(count, mean, maximum, minimum, variance);
    const double sum = values[0] + values[1] + values[2];
    const double squares = values[0] * values[0] + values[1] * values[1] + values[2] * values[2];
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(mean, sum / 3);
    EXPECT_DOUBLE_EQ(variance, squares / 2 - (sum / 3) * (sum / 3));

    many.ResetStatistics();
    many.GetStatistics(count, mean, maximum, minimum, variance);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(minimum, 1.0);
}

TEST(CRandomNumbersTest, GaussianDeviatesCostTwoDrawsPerPairAndAreStandardNormal)
{
    CRandomNumbers random(-11, kRan2);
    random.GetGaussianRandomNumber();
    std::int32_t count;
    double mean, maximum, minimum, variance;
    random.GetStatistics(count, mean, maximum, minimum, variance);
    EXPECT_GE(count, 2);
    EXPECT_EQ(count % 2, 0);

    // The seed word is positive now, so the cached partner comes for free.
    random.ResetStatistics();
    random.GetGaussianRandomNumber();
    random.GetStatistics(count, mean, maximum, minimum, variance);
    EXPECT_EQ(count, 0);

    double sum = 0, squares = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const double g = random.GetGaussianRandomNumber();
        sum += g;
        squares += g * g;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.02);
    EXPECT_NEAR(squares / n, 1.0, 0.03);
}

TEST(CRandomNumbersTest, NegativeSeedDropsTheCachedGaussianDeviate)
{
    CRandomNumbers first(-21, kRan1);
    const double a = first.GetGaussianRandomNumber();
    CRandomNumbers second(-21, kRan1);
    EXPECT_EQ(second.GetGaussianRandomNumber(), a);
}

// The seeds the start of a run names as starting the same stream do so with
// the generators themselves, and the others do not (negative seeds restart
// their generator, so the order of the draws does not matter).
TEST(CRandomNumbersTest, SeedsOfTheSameStreamAsTheRunStartNamesThem)
{
    const auto firstDraws = [](int code, std::int32_t seed) {
        CRandomNumbers random(seed, code);
        std::vector<double> draws;
        for (int k = 0; k < 8; ++k)
            draws.push_back(random.GetRandomNumber());
        return draws;
    };
    const int lowest = std::numeric_limits<std::int32_t>::min();
    const struct {
        int code, seed;
    } cases[] = {{3, lowest}, {3, -2}, {4, lowest}, {4, -9}, {5, -161803399}, {5, lowest}, {5, -1}, {6, -7}};
    for (const auto& c : cases) {
        const int same = SeedOfSameStream(c.code, c.seed);
        ASSERT_LT(same, 0) << c.code << " " << c.seed;
        EXPECT_EQ(firstDraws(c.code, c.seed), firstDraws(c.code, same)) << c.code << " " << c.seed;
        EXPECT_NE(firstDraws(c.code, c.seed), firstDraws(c.code, same - 1)) << c.code << " " << c.seed;
    }
}

// The seeds the start of a run names as restarting their generator do so
// with the generators themselves: whatever ran before, their run point draws
// the same numbers; the others take the generator up where it was left.
TEST(CRandomNumbersTest, SeedsThatRestartTheirGeneratorAsTheRunStartNamesThem)
{
    const auto drawsAfter = [](int code, std::int32_t seed, std::int32_t before, int drawnBefore) {
        CRandomNumbers earlier(before, code);
        Draw(earlier, drawnBefore);
        CRandomNumbers random(seed, code);
        return Draw(random, 8);
    };
    for (int code : {kRan1, kRan2, kRan3, kRan4, 99}) {
        for (std::int32_t seed : {-2000000000, -17, -1, 0, 1, 17, std::numeric_limits<std::int32_t>::max()}) {
            const bool same = drawsAfter(code, seed, -3, 5) == drawsAfter(code, seed, -11, 2);
            EXPECT_EQ(same, SeedRestartsItsGenerator(code, seed)) << "code " << code << ", seed " << seed;
        }
    }
}
