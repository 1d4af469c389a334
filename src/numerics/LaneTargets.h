#pragma once

// The regions of CBatchLanes.cpp whose functions are built for the
// instructions of one lane width: every function defined between
// KORVALIS_LANES_FOUR_BEGIN (AVX2 and FMA) or KORVALIS_LANES_EIGHT_BEGIN
// (AVX-512F with them) and KORVALIS_LANES_END. The regions let one source
// build for both widths on GCC and clang alike: lane values pass by value
// only between functions of one region, whose instructions agree. Headers
// of the C++ library are included before a region, never inside it, so that
// none of their functions is built for wider instructions than its callers
// have.
#if defined(__x86_64__) && defined(__clang__)
#define KORVALIS_LANES_FOUR_BEGIN                                                                                   \
    _Pragma("clang attribute push(__attribute__((target(\"avx2,fma\"))), apply_to = function)")
#define KORVALIS_LANES_EIGHT_BEGIN                                                                                  \
    _Pragma("clang attribute push(__attribute__((target(\"avx512f,avx2,fma\"))), apply_to = function)")
#define KORVALIS_LANES_END _Pragma("clang attribute pop")
#elif defined(__x86_64__) && defined(__GNUC__)
#define KORVALIS_LANES_FOUR_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,fma\")")
#define KORVALIS_LANES_EIGHT_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx2,fma\")")
#define KORVALIS_LANES_END _Pragma("GCC pop_options")
#endif
