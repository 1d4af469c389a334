#pragma once
// Ground-state electron configurations of the neutral atoms Z = 1 to 94.
#include <string>
#include <vector>

struct AtomicShell {
    int n = 0;  // principal quantum number
    int l = 0;  // orbital angular momentum
    double occupation = 0.0;
};

// Shells in order of n then l. Throws std::out_of_range outside 1..94.
std::vector<AtomicShell> GroundStateConfiguration(int z);

// "1s2 2s2 2p6 ..." for logs.
std::string ConfigurationText(const std::vector<AtomicShell>& shells);
