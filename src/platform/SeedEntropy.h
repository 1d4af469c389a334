#pragma once

#include <cstdint>

// 64 random bits for a run point's seed or a hash key, drawn so that no
// other program, here or on another computer, draws them alike, and no file
// written beforehand can know them: from the system's random source
// (getrandom(2), without waiting for it where it is not yet ready at boot);
// where that fails, ClockAndProcessEntropy.
std::uint64_t SeedEntropy();

// The fallback: the wall clock in nanoseconds, the process id and a count of
// the calls in this process, mixed (MixEntropy). Two processes running at
// once differ in their ids, two calls of one process in the count.
std::uint64_t ClockAndProcessEntropy();

// 64 bits that depend on every bit of each argument: each word in turn added
// in and the sum scrambled by the finaliser of SplitMix64 (Steele, Lea and
// Flood, "Fast splittable pseudorandom number generators", OOPSLA 2014).
std::uint64_t MixEntropy(std::uint64_t clock_ns, std::uint64_t processId, std::uint64_t count);
