#pragma once

#include "options/SOption.h"

#include <string>

// A value of the queued options that no configuration file may hold.
struct SOptionOutsideLimits {
    int m_configuration = -1;  // from 0; -1 when every value may be held
    std::string m_section;
    std::string m_key;
    std::string m_message;  // names the configuration, section, key, value and range

    explicit operator bool() const { return m_configuration >= 0; }
};

// The first value, configuration by configuration in table order, outside
// the range a configuration file may hold (the values a reader refuses):
// such options do not run soundly, so a run does not start on them. Values
// and ranges are given in the units of the configuration file.
SOptionOutsideLimits FindOptionOutsideFileLimits(const SOption& options);
