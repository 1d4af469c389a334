#pragma once

#include "options/SReadWarning.h"
#include "platform/CIniFile.h"

#include <functional>
#include <string_view>
#include <vector>

// The warnings of the keys a configuration file gives more than once in the
// sections of one name (CIniFile::KeysGivenAgain), one line a key that the
// run reads (read(section, key)), about that section and key: the run
// reads the first section of a name alone, and there the first line of a
// key.
//  - A key whose first section gives it, on a line that another of its lines
//    gives another value than: its lines and values (the sections given
//    again they stand in, with their lines), and that the run takes the
//    first. A key given again alike is not told: the run takes what the file
//    says.
//  - A key that only sections given again give: its lines and values, that
//    the first section of the name does not give it, and that the run takes
//    it as left out.
// Values as a message shows a text of the file (PrintableName), cut after 60
// bytes; the first 5 lines of a key are named, and the count of
// the others. The lines past what KeysGivenAgain lists (leftOut) are counted
// in a last line.
std::vector<SReadWarning>
KeysGivenAgainWarnings(const std::vector<CIniFile::SKeyGivenAgain>& keys, std::size_t leftOut,
                       const std::function<bool(std::string_view, std::string_view)>& read);
