#pragma once

#include <string>

class CWarningSink;
struct SOption;

// Model codes and counts that a configuration file may hold outside their
// documented ranges (the option tables' minimum and maximum) because the run
// maps them: one warning per value, naming the key, the value and the model
// or count the run takes in its place, and what to change. The mappings are
// those of the routines that read the codes (the cross sections, the
// generators, the absorption coefficients, the direction cosines, the
// detector, the kept trajectories, the electric field).
void CheckDocumentedRanges(const SOption& options, int i, const std::string& source, CWarningSink& warnings);
