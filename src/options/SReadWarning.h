#pragma once

#include <algorithm>
#include <string>
#include <vector>

// What a line given while a configuration file was read tells.
enum class EReadLine {
    // The run takes something other than what the file says.
    Warning,
    // An element nothing names runs as oxygen: a warning, and a run of the
    // file is not what it asked for.
    UnnamedElement,
    // Elements named by their Z, symbol or name alone take the element
    // table's values for the keys the file leaves out, as a specimen
    // written by hand is meant to: no warning.
    TableValues,
};

// A line given while a configuration file was read, with the setting it
// is about, as the file names it: it stays true as long as that setting
// keeps the value it was read with.
struct SReadWarning {
    std::string section;
    std::string key;
    std::string text;  // the line, without the file's name
    // Of a number that may mean another (NumberReadOtherwise): how its text
    // reads, without what to write ("The text \"1,000\" reads as 1, ..."),
    // which a refusal of the value carries. Empty for every other warning.
    std::string readOtherwise = {};
    EReadLine kind = EReadLine::Warning;
};

// Whether one of lines is of kind.
inline bool HoldsReadLine(const std::vector<SReadWarning>& lines, EReadLine kind)
{
    return std::any_of(lines.begin(), lines.end(), [kind](const SReadWarning& line) { return line.kind == kind; });
}

// A refusal of the value of section and key, with how its text reads where
// one of warnings says that it may mean another number (readOtherwise):
// "... is not below its top. The text \"1,000\" reads as 1, ...".
inline std::string WithReadOtherwise(const std::string& refusal, const std::vector<SReadWarning>& warnings,
                                     const std::string& section, const std::string& key)
{
    for (const SReadWarning& warning : warnings)
        if (warning.section == section && warning.key == key && !warning.readOtherwise.empty())
            return refusal + (refusal.ends_with('.') ? " " : ". ") + warning.readOtherwise;
    return refusal;
}
