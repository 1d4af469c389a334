#pragma once

#include <array>

// The table of the exps that write x = n ln 2 / 128 + r: 2^(j / 128) for
// j = 0 to 127 as pairs of doubles (powerHi + powerLo), and ln 2 / 128 as
// stepHi + stepLo, with stepHi ending 60 bits below 1. Computed at start-up
// from their series (SDoubleDouble).
//
// The eight-lane batch exp splits j = 8 a + b and takes 2^(j / 128) as the
// product of 2^(a / 16) and 2^(b / 128): sixteen and eight entries, which
// two registers and one hold, so that each lane's entry comes by one
// permutation instead of a load per lane.
struct SExpTables {
    static constexpr int Bits = 7;
    static constexpr int Size = 1 << Bits;  // 2^(j / 128), j = 0 .. 127
    static constexpr int CoarseSize = 16;   // 2^(a / 16), a = 0 .. 15
    static constexpr int FineSize = 8;      // 2^(b / 128), b = 0 .. 7

    alignas(32) std::array<double, Size> powerHi{};
    alignas(32) std::array<double, Size> powerLo{};
    alignas(64) std::array<double, CoarseSize> coarseHi{};
    alignas(64) std::array<double, CoarseSize> coarseLo{};
    alignas(64) std::array<double, FineSize> fineHi{};
    alignas(64) std::array<double, FineSize> fineLo{};
    double stepsPerUnit = 0.0;  // 128 / ln 2, to pick n
    double stepHi = 0.0;        // ln 2 / 128 as hi + lo; hi ends 60 bits below 1
    double stepLo = 0.0;

    static SExpTables Make();
};

// The tables, made once at start-up.
extern const SExpTables ExpTables;
