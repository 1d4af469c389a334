/*
 * Checks FormatDouble and WriteDouble against std::to_chars in general form with six significant
 * digits, which gives the same text as printf's "%.6g". A fixed table pins down the edge cases,
 * each value checked both as a returned string and as a line written to a stream. A randomized
 * sweep then compares FormatDouble with the reference over random bit patterns, scaled decimals,
 * float values, rounded decimals and whole numbers. Mismatches are counted, and only the first few
 * are reported.
 */
#include "data/TextStreamWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>

namespace {

// The reference text: general format switches to an exponent when the decimal exponent X after
// rounding to 6 digits is below -4 or at least 6, and strips trailing zeros.
std::string Reference(double value)
{
    char buffer[64];
    // Precision 6 makes this match "%.6g". The 64-character buffer holds the longest such text,
    // for example "-1.79769e+308".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// Table cases that cross the form boundary. 999999.5 rounds to 1000000, so X becomes 6 and it is
// written as "1e+06". 0.0001 has X = -4, still fixed. 1e-5 has X = -5 and takes an exponent.
TEST(FormatDouble, WritesWhatPrintfGeneralWrites)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        // clang-format off
        {0.0, "0"}, {-0.0, "-0"}, {999999.0, "999999"}, {-999999.0, "-999999"},
        {1e6, "1e+06"}, {999999.5, "1e+06"}, {999999.49, "999999"}, {9.999995, "10"},
        {0.00099999951, "0.001"}, {1e-5, "1e-05"}, {0.0001, "0.0001"}, {99999.95, "99999.9"},
        {0.6108652381980153, "0.610865"}, {20000, "20000"}, {1e-7, "1e-07"}, {-250.0, "-250"},
        {1.5e-300, "1.5e-300"}, {5e-324, "4.94066e-324"}, {1.7976931348623157e308, "1.79769e+308"},
        {0.125, "0.125"},
        // Exact ties round to the even digit.
        {1234565.0, "1.23456e+06"}, {0.0001234565, "0.000123457"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        // clang-format on
    };
    // WriteDouble must write the same digits as FormatDouble followed by a single newline.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
        std::ostringstream line;
        WriteDouble(line, c.value);
        EXPECT_EQ(line.str(), std::string(c.text) + "\n") << c.value;
    }
}

// The quick paths for whole numbers and for six digits found by scaling must
// agree with the general conversion everywhere: every bit pattern, the float
// values of trajectories, and numbers of a few decimals as distributions hold.
TEST(FormatDouble, AgreesWithTheGeneralConversion)
{
    // A fixed seed makes every run check the same values, so a failure can be reproduced.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-25.0, 25.0);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    int mismatches = 0;
    // Only the first five mismatches are reported, to keep the output short. The count keeps going
    // so the final check still sees all of them.
    const auto check = [&](double value) {
        if (FormatDouble(value) != Reference(value) && ++mismatches <= 5)
            ADD_FAILURE() << Reference(value) << " written as " << FormatDouble(value);
    };
    for (int i = 0; i < 200000; ++i) {
        // Random 64-bit patterns reinterpreted as doubles reach subnormals, infinities, NaNs and
        // extreme exponents that arithmetic generation rarely produces.
        const std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        check(any);
        // Magnitudes spread evenly in log scale from 1e-25 to 1e25 (times up to 10), with either
        // sign.
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        check(value);
        // The float round trip gives doubles with short binary mantissas, like coordinates stored
        // as float.
        check(static_cast<float>(value));
        // Values with at most four decimals, where an exact-looking decimal sits near a rounding
        // boundary.
        check(std::round(value * 1e4) / 1e4);
        check(std::round(value));
    }
    // A dense deterministic sweep of halves, tenths and millionths over ±100000. It covers ties at
    // .5 and values just around the six-digit switch to exponent form.
    for (int i = -100000; i <= 100000; ++i) {
        check(i + 0.5);
        check(i * 0.1);
        check(i * 1e-6);
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
