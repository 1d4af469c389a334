#pragma once

#include "numerics/SDoubleDouble.h"

#include <array>

// The constants of the batch acos (CBatchAcos): pi and pi/2 as pairs, and
// the coefficients of asin(x) = x (1 + a1 z + a2 z^2 + ...), z = x^2, the
// first two as pairs, a3 to a27 rounded. Computed at start-up (SDoubleDouble).
struct SAcosSeries {
    // The terms of the series kept: a1 z to a27 z^27.
    static constexpr int Terms = 27;

    SDoubleDouble halfPi;
    SDoubleDouble pi;
    SDoubleDouble a1;
    SDoubleDouble a2;
    // a3 .. a27; tail[0] = a3.
    std::array<double, Terms - 2> tail{};

    static SAcosSeries Make();
};

// The constants, made once at start-up.
extern const SAcosSeries AcosSeries;
