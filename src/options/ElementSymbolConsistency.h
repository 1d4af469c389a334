#pragma once

#include <string>

class CWarningSink;
struct SOptionSpecimen;

// An element whose Symbol_n or Name_n is the symbol or the name that the
// element table gives another Z than its Z_n (Z_1 = 14 with Symbol_1 = O
// and Name_1 = Oxygen, as a configuration written by hand with Z_1 alone
// was saved before the reading filled in the element table's values): the
// run takes the element as its Z. One line per such element, naming the
// region, the element by its Z and the table's symbol, the keys and the
// element they name, and, of the data the run reads (ElementTableValues),
// those that are the named element's and not its own, with the table's
// own. A symbol or a name that names no element, a label, is no fault.
void CheckElementSymbols(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings);
