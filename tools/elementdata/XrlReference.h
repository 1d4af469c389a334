#pragma once

#include <string>

// The reference values the generator takes from xraylib (T. Schoonjans et
// al., "The xraylib library for X-ray-matter interactions. Recent
// developments", Spectrochim. Acta B 66 (2011) 776-784).
//
// Kept in a translation unit of its own: xraylib's C functions
// ElementDensity and LineEnergy carry the same names as the program's
// element tables, so the two headers never meet in one file, and the
// generator is not linked with the program's generated tables.

enum class XrlShell { K, L2, L3, M5 };

// In the order of the program's nine line-energy tables.
enum class XrlLine { Ka1, Ka2, Kb1, Kb2, La1, Lb1, Lb2, Lg1, Ma1, Count };

// Each returns 0 where xraylib holds no value.
double XrlElementDensity(int z);              // g/cm3
double XrlAtomicWeight(int z);                // g/mol
double XrlEdgeEnergy(int z, XrlShell shell);  // eV
double XrlLineEnergy(int z, XrlLine line);    // eV

// "major.minor.micro" of the xraylib the generator was built with.
std::string XrlVersion();
