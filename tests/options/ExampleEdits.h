#pragma once

// Helpers of the option tests that edit the sample copper configuration and
// read what the start of a run would say about it.

#include "OptionFileSupport.h"

#include "options/ConfigurationFile.h"
#include "options/OptionConsistency.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

inline const std::string kCopperExample = KORVALIS_SOURCE_DIR "/examples/cu_20keV.kvc";

// The example file with one key of one section given the text value.
inline std::string WithValue(const std::string& section, const std::string& key, const std::string& value)
{
    std::string text = ReadText(kCopperExample);
    const size_t header = text.find("[" + section + "]\n");
    EXPECT_NE(header, std::string::npos) << section;
    const size_t line = text.find("\n" + key + "=", header);
    EXPECT_NE(line, std::string::npos) << key;
    const size_t end = text.find('\n', line + 1);
    return text.substr(0, line + 1) + key + "=" + value + text.substr(end);
}

// The file written with the text, read into a fresh configuration.
inline SConfigurationFileStatus ReadWritten(const std::string& path, const std::string& text, SOption& option)
{
    WriteText(path, text);
    option = MakeOptions(1);
    return ReadConfigurationFile(path, option, 0, SApplicationDataAndOption{});
}

// The warnings the start of a run gives for configuration 0.
inline std::vector<std::string> ConfigurationWarnings(const SOption& options)
{
    CWarningSink warnings;
    CheckConfiguration(options, 0, warnings);
    return warnings.Messages();
}

// The lines, each ended by a line break.
inline std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
