#pragma once

// Eight doubles at a time for the division-bound loops of the X-ray
// generation, on processors with AVX-512. Those loops form each value with
// the same operations (divisions, products and sums, each rounded on its
// own) whatever the width, so both widths give the same bits; the files that
// hold such loops are built with -ffp-contract=off, so that no product and
// sum fuse into one rounding where the wide instructions allow it.
//
// A function marked KORVALIS_WIDE may be called only when Available(). As
// for the batch exp, the environment variable KORVALIS_SCALAR_EXP set to
// anything but 0 keeps the narrow width, so that whole runs can be checked
// on both.
#if defined(__x86_64__) && defined(__GNUC__)
#define KORVALIS_WIDE_VECTORS 1
#define KORVALIS_WIDE __attribute__((target("avx512f")))
#else
#define KORVALIS_WIDE_VECTORS 0
#define KORVALIS_WIDE
#endif

class CWideVectors
{
public:
    // Whether the wide loops run: ProcessorHasThem() and KORVALIS_SCALAR_EXP
    // does not say otherwise; settled once.
    static bool Available();
    // Whether this processor and its system run AVX-512F instructions and
    // KORVALIS_CPU_CAP leaves them (CProcessorLevel), whatever
    // KORVALIS_SCALAR_EXP says: the tests hold both widths to the same bits.
    static bool ProcessorHasThem();
    // Whether KORVALIS_SCALAR_EXP asks for the plain paths of the X-ray loop:
    // the narrow width here, one lane in CBatchLanes.
    static bool PlainPathsForced();
};
