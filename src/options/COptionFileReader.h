#pragma once

#include "options/SReadWarning.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CIniFile;

// Reads the keys of one section of a configuration file, each value checked
// where it is read. A key that is absent, or present with an empty value,
// gives the fallback. A value that is present but cannot be read as the
// key's type (text, a hexadecimal pattern where a float is written, "NAN",
// "INF", a number beyond the range of a double, more than one decimal mark:
// the message says which, DescribeUnreadableNumber), or that lies outside the
// limits the option handle declares, raises COptionFileError naming the
// file, the section, the key and the text: the configuration must then be
// refused, never run with a default in place of what the file says. The one
// exception is a switch written as a number that does not read as its
// integer (0.5, 2.0, 2147483648): it reads as the switch's default, or as
// on for a switch read as a number, and the reader of the file names it in
// a warning (COptionTable::SwitchesReadOtherwise). A number that may mean
// another number than it reads as (NumberReadOtherwise: "20,000", a count
// of 1.5) reads as the file reads it, with a warning.
class COptionFileReader
{
public:
    // readOtherwise: where the warnings of the numbers that may mean another
    // number go, each "[section] key = text reads as ..."; none when null.
    COptionFileReader(const CIniFile& ini, std::string section, std::vector<SReadWarning>* readOtherwise = nullptr);

    const std::string& Section() const { return m_section; }
    const std::string& File() const;

    // A finite number within [minimum, maximum]; a number that the writing
    // with 15 digits carried past a limit is read as that limit. giveBelow:
    // what the message of a value below minimum asks for, where the key has
    // words of its own for it (OutsideRange).
    double Float(std::string_view key, double fallback, double minimum, double maximum,
                 const char* giveBelow = nullptr) const;
    // A whole number written as an integer (decimal, or hexadecimal after
    // "0x" taken as its 32-bit pattern) within [minimum, maximum]; a whole
    // number beyond 32 bits is named as outside [minimum, maximum].
    std::int32_t Integer(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                         std::int32_t maximum) const;
    // A count written as a float ("1000", "1E3"): truncated toward zero,
    // then within [minimum, maximum].
    std::int32_t Count(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                       std::int32_t maximum) const;
    // What the text of a switch is, by the one rule every switch reads
    // by: a whole number within the 32 bits of an integer (decimal, or
    // hexadecimal after "0x"), or 0 or 1 written as a float, reads as
    // written; another number is no whole number (0.5), a whole number
    // written as a float (2.0) or a whole number outside the 32 bits
    // (2147483648), which Bool reads as its fallback and NumberSwitch as on.
    enum class ESwitchText { AsWritten, NoWholeNumber, WholeAsFloat, OutsideRange };
    // A switch: true unless it is 0 where its text reads as written, the
    // fallback otherwise; a text that is no number raises COptionFileError.
    bool Bool(std::string_view key, bool fallback) const;
    // A switch read as a number: true unless it is 0 (0.5 is on); a text
    // that is no number raises COptionFileError.
    bool NumberSwitch(std::string_view key, bool fallback) const;
    // What the key's text is (AsWritten when it is absent, empty or no number).
    ESwitchText SwitchText(std::string_view key) const;
    // What a text of that kind is, in words: "is no whole number", "is a
    // whole number outside the range -2147483648 to 2147483647"...
    static std::string DescribeSwitchText(ESwitchText kind);
    // The text as it stands; present and empty reads as empty.
    std::string String(std::string_view key, const std::string& fallback) const;

    // Raises COptionFileError for this section and key with the problem.
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
    // Raises COptionFileError unless value is finite and within [minimum, maximum].
    void CheckLimits(std::string_view key, double value, double minimum, double maximum,
                     const char* giveBelow = nullptr) const;

private:
    // The value of a key that is present and not empty; nothing otherwise.
    std::optional<std::string> Present(std::string_view key) const;
    // The warning of a number or a count (count) read from text that may
    // mean another number than it reads as.
    void NoteReadOtherwise(std::string_view key, const std::string& text, bool count) const;
    std::int32_t WholeNumber(std::string_view key, std::int32_t fallback, std::int32_t minimum, std::int32_t maximum,
                             bool writtenAsFloat) const;
    [[noreturn]] void Unreadable(std::string_view key, const std::string& text, const char* expected) const;
    // A text that is no number of the file, with what is wrong with it
    // (DescribeUnreadableNumber); beyond a double, with what the key takes,
    // minimum to maximum.
    [[noreturn]] void NoNumber(std::string_view key, const std::string& text, double minimum, double maximum) const;
    // A text of an integer key that ParseInteger does not read: raises
    // COptionFileError with what is wrong with it, unless it is a whole
    // number beyond 32 bits, left in value for the limits to name.
    void NoInteger(std::string_view key, const std::string& text, double& value, std::int32_t minimum,
                   std::int32_t maximum) const;
    // A hexadecimal integer written with a sign ("-0x10"): raises
    // COptionFileError saying so, with the decimal meant where it is an
    // integer; returns where the hexadecimal itself does not read.
    void SignedHexadecimal(std::string_view key, const std::string& text, bool negative,
                           const std::string& hexadecimal) const;
    // What text is as a switch, and the number it stands for; nothing when
    // it is no number.
    static std::optional<ESwitchText> ReadSwitchText(const std::string& text, double& value);

    const CIniFile& m_ini;
    std::string m_section;
    std::vector<SReadWarning>* m_readOtherwise;
};
