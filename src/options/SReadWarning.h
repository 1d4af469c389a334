#pragma once

#include <string>

// A warning given while a configuration file was read, with the setting it
// is about, as the file names it: it stays true as long as that setting
// keeps the value it was read with.
struct SReadWarning {
    std::string section;
    std::string key;
    std::string text;  // the line, without the file's name
};
