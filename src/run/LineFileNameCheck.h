#pragma once

#include <string>

class CWarningSink;
struct SOption;

// The elements of configuration i whose symbols would give their X-ray line
// files one name (LineFileElements, over the specimen as the run takes it):
// two atomic numbers whose symbols are one text, letter case aside (a label
// typed in the element dialog, another element's symbol as files were
// saved before the reading filled symbols in), or two empty symbols (a
// simulation file holds a symbol of 200 characters or more empty). One line
// per name so shared, naming each element's region, key and symbol, its Z
// and the element table's symbol, and the names the run gives their files,
// which are never one. Only where a run point writes line files: X-rays
// with their continuum or their lines, and result files saved.
void CheckLineFileNames(const SOption& options, int i, const std::string& source, CWarningSink& warnings);
