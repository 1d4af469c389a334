#pragma once

#include <stdexcept>
#include <string>

// A value of a configuration file that cannot be taken: the error names the
// file, the section and the key. The message reads
// "<file>: section [<section>], key <key>: <problem>".
class COptionFileError : public std::runtime_error
{
public:
    COptionFileError(std::string file, std::string section, std::string key, const std::string& problem);

    const std::string& File() const { return m_file; }
    const std::string& Section() const { return m_section; }
    const std::string& Key() const { return m_key; }

    // Raises the error unless minimum <= value <= maximum, saying what the
    // key takes (OutsideRange, with giveBelow).
    static void CheckRange(const std::string& file, const std::string& section, const std::string& key, double value,
                           double minimum, double maximum, const char* giveBelow = nullptr);

private:
    std::string m_file;
    std::string m_section;
    std::string m_key;
};
