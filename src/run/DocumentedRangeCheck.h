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

// Everything the run warns about configuration i before its first run point:
// what it takes differently from what the options say (CheckConfiguration),
// the codes and counts outside their documented ranges, the elements whose
// symbols would give their X-ray line files one name (CheckLineFileNames)
// and the incident energies above the Mott tables
// (CheckEnergiesAboveMottTables). The window's
// question before a run and the worker ask this one function.
void CheckConfigurationForRun(const SOption& options, int i, CWarningSink& warnings);

// The lines of CheckConfigurationForRun that hold alike for every run point
// of configuration i: all but those of the incident energy
// (CheckRunPointEnergy), in the same order.
void CheckEveryRunPoint(const SOption& options, int i, CWarningSink& warnings);

// The lines of CheckConfigurationForRun that depend on the incident energy
// (the depth of the field from a range and the energies above the Mott
// tables) for one run point, from its own options (configuration 0 of
// runPointOptions, CRunPointResults::Options, the series collapsed to its energy)
// and named source: the words that a run of its option snapshot gives.
void CheckRunPointEnergy(const SOption& runPointOptions, const std::string& source, CWarningSink& warnings);
