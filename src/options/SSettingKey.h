#pragma once

#include <algorithm>
#include <compare>
#include <string>
#include <vector>

// A key of a configuration file, by its section and its name as the
// option tables spell them ("Region_1", "AtomicFraction_2").
struct SSettingKey {
    std::string section;
    std::string key;

    auto operator<=>(const SSettingKey&) const = default;
};

// Whether a sorted list of keys holds section's key.
inline bool ListsKey(const std::vector<SSettingKey>& keys, const std::string& section, const std::string& key)
{
    return std::binary_search(keys.begin(), keys.end(), SSettingKey{section, key});
}

// Whether a value stands as a reader filled it in: its key among those the
// file did not hold (sorted), and the value still the default the reader
// gave it. A value that a dialog has set since is the dialog's.
inline bool FilledByReader(const std::vector<SSettingKey>& notInFile, const std::string& section,
                           const std::string& key, double value, double defaultValue)
{
    return value == defaultValue && ListsKey(notInFile, section, key);
}
