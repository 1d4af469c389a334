#pragma once

#include "xray/ElementMac.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The tabulated mass absorption coefficients that the run points of one run
// read (CMAC's table files), each file read once for all of them: a table is
// the same for every run point, and reading it again for each one costs
// more than many run points passed over after a stop. Each file is kept
// with what reading it warned about, which every CMAC that takes it warns
// about in turn, as if it had read the file itself. Used on one thread.
class CMacTables
{
public:
    // What reading a table file gave: the table, none where it is missing
    // or unusable, and the warnings.
    struct SRead {
        std::optional<ElementMac> table;
        std::vector<std::string> warnings;
    };

    // The table of atomic number Z in the file at path, read on the first
    // call for that path (CMAC::ReadTable).
    const SRead& Table(const std::string& path, int Z);

private:
    std::map<std::string, SRead> m_read;
};
