#pragma once

#include "options/SSettingKey.h"

#include <string>
#include <vector>

class CWarningSink;
struct SOptionSpecimen;

// The elements of each region against what names them. notInFile: the keys
// the configuration file read did not hold
// (OptionsGeneral::m_keysNotInFile); a Z_n among them is named as
// missing, with the symbol or the name that gave the element its Z
// (FillMissingElementData), and never quoted with a value.

// An element whose Symbol_n or Name_n is the symbol or the name, in any
// letter case, that the element table gives another Z than its own (Z_1 =
// 14 with Symbol_1 = O and Name_1 = Oxygen, as a configuration written by
// hand with Z_1 alone was saved before the reading filled in the element
// table's values): the run takes the element as its Z. One line per such
// element, naming the region, the element by its Z and the table's symbol,
// the keys and the element they name, what gives it its Z, and, of the data
// the run reads (ElementTableValues), those that are the named element's
// and not its own, with the table's own. A symbol or a name that names no
// element, a label, is no fault.
void CheckElementSymbols(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                         const std::vector<SSettingKey>& notInFile = {});

// A region that holds one Z as two elements or more, almost always a slip
// of typing: the run sums them as one element of their weight fractions
// added up would give. One line per such Z, naming the region, the Z and
// what gives each of those elements its Z.
void CheckRepeatedElements(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                           const std::vector<SSettingKey>& notInFile = {});
