#pragma once

#include <optional>

// The widest instructions the batch math takes on this processor, asked of
// the processor once for the whole program: every choice of a path in
// src/numerics (CBatchLanes, CWideVectors, CBatchShares) goes through
// Level(). The environment variable KORVALIS_CPU_CAP caps it, so that a
// machine with wider instructions runs the paths of a processor with less:
//
//   avx512  no cap (the widest this program has);
//   avx2    as a processor with AVX2 and FMA but without AVX-512F;
//   none    as a processor with neither;
//
// each in any letter case ("AVX2", "None"). Unset or empty, there is no
// cap; any other value is named on standard error, once, and there is no
// cap either.
class CProcessorLevel
{
public:
    enum class ELevel {
        None,    // no instructions beyond those of every x86-64 processor
        Avx2,    // AVX2 and FMA: the four lanes and the one lane of CBatchLanes
        Avx512,  // AVX-512F as well: the eight lanes and the wide loops
    };

    // What this processor and its system run, no more than the cap; settled
    // on first use.
    static ELevel Level();
    static bool AtLeast(ELevel level) { return Level() >= level; }

    // The cap a value of KORVALIS_CPU_CAP names; Avx512 (no cap) for null or
    // empty, nothing for a value that names no cap.
    static std::optional<ELevel> CapOf(const char* value);
};
