/*
 * Builds the cos and sin constants once at start-up: pi/2 as a pair from SDoubleDouble::Pi, 2/pi
 * as one double, and the signed series coefficients taken from a table of 1/n! built in pairs.
 */
#include "numerics/SCosSinSeries.h"

// 1/n! = 1/(n - 1)! / n in pairs, each to a few 2^-100.
SCosSinSeries SCosSinSeries::Make()
{
    SCosSinSeries series;
    const SDoubleDouble pi = SDoubleDouble::Pi();
    series.halfPi = {0.5 * pi.hi, 0.5 * pi.lo};
    series.twoOverPi = 2.0 / pi.hi;
    // Holds entries 0 to 20, because the last cosine tail index, i = 7, needs 1/(2*7 + 6)! =
    // 1/20!.
    std::array<SDoubleDouble, 21> inverseFactorial{};
    inverseFactorial[0] = {1.0, 0.0};
    for (std::size_t n = 1; n < inverseFactorial.size(); ++n)
        inverseFactorial[n] = SDoubleDouble::ScaledByRatio(inverseFactorial[n - 1], 1.0, static_cast<double>(n));
    series.sine3 = {-inverseFactorial[3].hi, -inverseFactorial[3].lo};
    series.sine5 = inverseFactorial[5];
    series.cosine4 = inverseFactorial[4];
    // Signs alternate starting with minus, so i = 0 gives -1/7! and i = 1 gives 1/9!; only the
    // high double is kept.
    for (std::size_t i = 0; i < SineTail; ++i)
        series.sineTail[i] = (i % 2 == 0 ? -1.0 : 1.0) * inverseFactorial[2 * i + 7].hi;
    for (std::size_t i = 0; i < CosineTail; ++i)
        series.cosineTail[i] = (i % 2 == 0 ? -1.0 : 1.0) * inverseFactorial[2 * i + 6].hi;
    return series;
}

const SCosSinSeries CosSinSeries = SCosSinSeries::Make();
