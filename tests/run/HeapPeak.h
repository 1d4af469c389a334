#pragma once

#include <cstdint>

// The bytes the program holds through operator new, counted by the test
// executable's own operator new and delete (HeapPeak.cpp): what is in use
// now, and the most in use since the last ResetHeapPeak, on every thread.
std::int64_t HeapInUse();
std::int64_t HeapPeak();
void ResetHeapPeak();
