#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CIniFile;

// Reads the keys of one section of a configuration file, each value checked
// where it is read. A key that is absent, or present with an empty value,
// gives the fallback. A value that is present but cannot be read as the
// key's type (text, a hexadecimal pattern where a float is written, "NAN",
// "INF", a number beyond the range of a double), or that lies outside the
// limits the option handle declares, raises COptionFileError naming the
// file, the section, the key and the text: the configuration must then be
// refused, never run with a default in place of what the file says. The one
// exception is a switch written as a number other than 0 and 1: no whole
// number, it reads as the switch's default, and the reader of the file
// names it in a warning (COptionTable::SwitchesReadOtherwise).
class COptionFileReader
{
public:
    COptionFileReader(const CIniFile& ini, std::string section);

    const std::string& Section() const { return m_section; }
    const std::string& File() const;

    // A finite number within [minimum, maximum]; a number that the writing
    // with 15 digits carried past a limit is read as that limit.
    double Float(std::string_view key, double fallback, double minimum, double maximum) const;
    // A whole number written as an integer (decimal, or hexadecimal after
    // "0x" taken as its 32-bit pattern) within [minimum, maximum].
    std::int32_t Integer(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                         std::int32_t maximum) const;
    // A count written as a float ("1000", "1E3"): truncated toward zero,
    // then within [minimum, maximum].
    std::int32_t Count(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                       std::int32_t maximum) const;
    // A switch: a whole number, true unless it is 0, or a float that is 0 or
    // 1; any other number (0.5) is no whole number and gives the fallback;
    // a text that is no number raises COptionFileError.
    bool Bool(std::string_view key, bool fallback) const;
    // A switch read as a number: true unless it is 0 (0.5 is on); a text
    // that is no number raises COptionFileError.
    bool NumberSwitch(std::string_view key, bool fallback) const;
    // Whether the key holds a number other than 0 and 1 that is no whole
    // number (0.5), which Bool reads as the fallback and NumberSwitch as on.
    bool SwitchIsNoWholeNumber(std::string_view key) const;
    // The text as it stands; present and empty reads as empty.
    std::string String(std::string_view key, const std::string& fallback) const;

    // Raises COptionFileError for this section and key with the problem.
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
    // Raises COptionFileError unless value is finite and within [minimum, maximum].
    void CheckLimits(std::string_view key, double value, double minimum, double maximum) const;

private:
    // The value of a key that is present and not empty; nothing otherwise.
    std::optional<std::string> Present(std::string_view key) const;
    std::int32_t WholeNumber(std::string_view key, std::int32_t fallback, std::int32_t minimum, std::int32_t maximum,
                             bool writtenAsFloat) const;
    [[noreturn]] void Unreadable(std::string_view key, const std::string& text, const char* expected) const;

    const CIniFile& m_ini;
    std::string m_section;
};
