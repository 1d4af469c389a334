#pragma once

#include <string>

class CWarningSink;
struct SOption;

// The Mott tables end at 30 keV: above, a Mott code's total cross section
// and angle are the relativistic screened Rutherford ones of code 8, so that
// an electron of a run point above 30 keV scatters by code 8 until it has
// slowed to 30 keV and by the tables below. One warning for configuration i
// when TypeTotalCrossSection or TypePartialCrossSection is a Mott code and
// an incident energy of its series lies above 30 keV: it names the section,
// the Mott keys with their codes and those energies, and says what the run
// uses above the tables.
void CheckEnergiesAboveMottTables(const SOption& options, int i, const std::string& source, CWarningSink& warnings);
