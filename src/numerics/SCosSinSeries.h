#pragma once

#include "numerics/SDoubleDouble.h"

#include <array>

// The constants of the batch cos and sin (CBatchCosSin): pi/2 as a pair,
// 2/pi, and the series kept, sin r = r (1 + s (-1/3! + s (1/5! + s W))), W =
// -1/7! + s/9! - ... + s^6/19!, and cos r = 1 + s (-1/2 + s (1/4! + s V)), V
// = -1/6! + s/8! - ... + s^7/20!, with s = r^2: the leading coefficients as
// pairs, those of W and V rounded. Computed at start-up (SDoubleDouble).
struct SCosSinSeries {
    static constexpr int SineTail = 7;
    static constexpr int CosineTail = 8;

    SDoubleDouble halfPi;
    double twoOverPi = 0.0;
    SDoubleDouble sine3;                          // -1/3!
    SDoubleDouble sine5;                          // 1/5!
    SDoubleDouble cosine4;                        // 1/4!
    std::array<double, SineTail> sineTail{};      // -1/7!, 1/9!, ...
    std::array<double, CosineTail> cosineTail{};  // -1/6!, 1/8!, ...

    static SCosSinSeries Make();
};

// The constants, made once at start-up.
extern const SCosSinSeries CosSinSeries;
