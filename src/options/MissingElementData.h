#pragma once

#include "options/SReadWarning.h"

#include <vector>

class CIniFile;
struct SOptionSpecimen;

// The element data a file written by hand leaves out. A region's element
// takes from the file what the run reads of it (Z_n, WeightFraction_n,
// Density_n, AtomicMass_n, J_n, K_n); a key the file does not give reads as
// the reader's default, oxygen's values and a weight fraction of 1, so that
// silicon written as Z_1=14 alone runs with oxygen's atomic mass and mean
// ionisation potential. One warning per element whose missing values differ
// from those the element table gives its Z (a missing Z always, a missing
// weight fraction where the region has more than one element), under the
// first key it lacks: what the run takes, and what the table gives. A file
// the program wrote holds every key and is never warned of.
std::vector<SReadWarning> MissingElementData(const CIniFile& ini, const SOptionSpecimen& specimen);
