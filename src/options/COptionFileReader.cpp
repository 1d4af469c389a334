/*
 * Reads typed values from one section of an ini file and turns each unreadable or out-of-range
 * text into a COptionFileError naming the file, section and key. Each numeric reader takes the
 * non-empty text through Present and parses it with CIniFile. It then records possibly misread
 * numbers in the optional warning list, snaps near-limit values and checks the limits. Whole
 * numbers fail through NoInteger and SignedHexadecimal with specific advice. Switches share
 * ReadSwitchText, so Bool, NumberSwitch and SwitchText classify a text alike.
 */
#include "options/COptionFileReader.h"

#include "options/COptionFileError.h"
#include "options/NumberReadOtherwise.h"
#include "options/RangeText.h"
#include "options/ReadAsLimit.h"
#include "platform/CIniFile.h"
#include "platform/PrintableText.h"
#include "platform/UnreadableNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The text of a value as an error quotes it: long values are cut, and
// control characters shown as their escapes.
std::string Quoted(const std::string& text)
{
    // Values of up to 60 characters are quoted whole; longer ones keep their first 60 characters
    // and end in "..." inside the quotes.
    constexpr size_t kLongest = 60;
    if (text.size() <= kLongest)
        return "\"" + PrintableName(text) + "\"";
    return "\"" + PrintableName(text.substr(0, kLongest)) + "...\"";
}

// Whether a text beyond the range of a double reads as limit at the digits
// of a configuration file: 1.79769313486232E308, e308, e+308 and E+308 all
// stand for the largest double. The text is read scaled down by 10^300 and
// compared with the limit scaled alike.
bool TextReadsAsLimit(const std::string& text, double limit)
{
    constexpr int kShift = 300;
    // Only exponent notation can pass the double range, so a text without e or E is never a limit;
    // a zero limit is never matched either.
    const std::size_t mark = text.find_first_of("eE");
    if (mark == std::string::npos || limit == 0.0)
        return false;
    std::string exponentText = text.substr(mark + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.erase(0, 1);
    int exponent = 0;
    // Exponents below 300 are left alone; otherwise the mantissa is reparsed with the exponent
    // reduced by 300, so 1.79769313486232E308 becomes 1.79769313486232e8, compared with the limit
    // times 1e-300.
    if (!CIniFile::ParseInteger(exponentText, exponent) || exponent < kShift)
        return false;
    double scaled = 0.0;
    if (!CIniFile::ParseFloat(text.substr(0, mark) + "e" + std::to_string(exponent - kShift), scaled))
        return false;
    return ReadAsLimit(scaled, limit * 1e-300, limit * 1e-300, kConfigurationFileDigits) == limit * 1e-300;
}

// IsInt32 accepts exactly the doubles from -2147483648 to 2147483647, so 2147483648.0 fails, and a
// cast after a true result stays within the 32 bits.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Whether a whole number lies within the 32 bits of an integer.
bool IsInt32(double value) { return value >= kIntMin && value <= kIntMax; }

}  // namespace

// Keeps a reference to the ini file and a pointer to the warning list; both must outlive the
// reader.
COptionFileReader::COptionFileReader(const CIniFile& ini, std::string section,
                                     std::vector<SReadWarning>* readOtherwise)
    : m_ini(ini), m_section(std::move(section)), m_readOtherwise(readOtherwise)
{
}

// Warnings are collected only when a list was given; each carries the section, the key, the line
// as written and a text describing its readings.
void COptionFileReader::NoteReadOtherwise(std::string_view key, const std::string& text, bool count) const
{
    if (m_readOtherwise == nullptr)
        return;
    const std::optional<SNumberReadOtherwise> reading = NumberReadOtherwise(text, count);
    if (!reading)
        return;
    const std::string head = "[" + m_section + "] " + std::string(key) + " = " + text;
    m_readOtherwise->push_back({m_section, std::string(key), head + DescribeNumberReadOtherwise(*reading) + ".",
                                "The text \"" + text + "\"" + DescribeReadings(*reading) + "."});
}

const std::string& COptionFileReader::File() const { return m_ini.FileName(); }

void COptionFileReader::Fail(std::string_view key, const std::string& problem) const
{
    throw COptionFileError(File(), m_section, std::string(key), problem);
}

void COptionFileReader::Unreadable(std::string_view key, const std::string& text, const char* expected) const
{
    Fail(key, "the text " + Quoted(text) + " is not " + expected);
}

void COptionFileReader::NoNumber(std::string_view key, const std::string& text, double minimum, double maximum) const
{
    // For limits 1 to 100, any text beyond a double is told that the key takes 1 to 100, because
    // that range does not hold 0; with a range holding 0, existing advice is kept.
    SUnreadableNumber why = DescribeUnreadableNumber(text);
    // Beyond a double: what the key takes, in texts that it reads.
    if (why.beyondDouble && (why.advice.empty() || !(minimum <= 0.0 && 0.0 <= maximum)))
        why.advice = "this key takes " + RangeTaken(minimum, maximum);
    Fail(key, "the text " + Quoted(text) + " " + why.problem + (why.advice.empty() ? "" : ": " + why.advice));
}

void COptionFileReader::CheckLimits(std::string_view key, double value, double minimum, double maximum,
                                    const char* giveBelow) const
{
    if (!std::isfinite(value))
        Fail(key, "the value " + CIniFile::FormatFloat(value) + " is not a finite number");
    COptionFileError::CheckRange(File(), m_section, std::string(key), value, minimum, maximum, giveBelow);
}

std::optional<std::string> COptionFileReader::Present(std::string_view key) const
{
    // A key present with an empty value counts as absent, so every reader except String gives the
    // fallback for it.
    std::optional<std::string> value = m_ini.FindValue(m_section, key);
    if (value && value->empty())
        value.reset();
    return value;
}

double COptionFileReader::Float(std::string_view key, double fallback, double minimum, double maximum,
                                const char* giveBelow) const
{
    const std::optional<std::string> text = Present(key);
    if (!text)
        return fallback;
    double value = 0.0;
    if (!CIniFile::ParseFloat(*text, value)) {
        // The largest doubles written with 15 digits lie beyond the range
        // of a double: the text of a limit is that limit.
        if (*text == CIniFile::FormatFloat(minimum) || TextReadsAsLimit(*text, minimum))
            return minimum;
        if (*text == CIniFile::FormatFloat(maximum) || TextReadsAsLimit(*text, maximum))
            return maximum;
        NoNumber(key, *text, minimum, maximum);
    }
    // The warning is recorded before the snap and the check, so it quotes the text as written and
    // stays in the list even when CheckLimits then raises.
    NoteReadOtherwise(key, *text, false);
    value = ReadAsLimit(value, minimum, maximum, kConfigurationFileDigits);
    CheckLimits(key, value, minimum, maximum, giveBelow);
    return value;
}

std::int32_t COptionFileReader::Integer(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                                        std::int32_t maximum) const
{
    return WholeNumber(key, fallback, minimum, maximum, false);
}

std::int32_t COptionFileReader::Count(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                                      std::int32_t maximum) const
{
    return WholeNumber(key, fallback, minimum, maximum, true);
}

std::int32_t COptionFileReader::WholeNumber(std::string_view key, std::int32_t fallback, std::int32_t minimum,
                                            std::int32_t maximum, bool writtenAsFloat) const
{
    const std::optional<std::string> text = Present(key);
    if (!text)
        return fallback;
    double value = 0.0;
    int integer = 0;
    // Counts parse as floats and truncate toward zero, so "1E3" is 1000 and "-2.7" is -2; integers
    // must parse as integers, and otherwise NoInteger raises or leaves a whole number beyond 32
    // bits in value.
    if (writtenAsFloat) {
        if (!CIniFile::ParseFloat(*text, value))
            NoNumber(key, *text, minimum, maximum);
        NoteReadOtherwise(key, *text, true);
        value = std::trunc(value);
    } else if (CIniFile::ParseInteger(*text, integer)) {
        value = integer;
    } else {
        NoInteger(key, *text, value, minimum, maximum);
    }
    // Within the limits before it becomes an integer.
    CheckLimits(key, value, minimum, maximum);
    // The cast comes only after CheckLimits, whose int32 limits keep value within 32 bits.
    return static_cast<std::int32_t>(value);
}

void COptionFileReader::NoInteger(std::string_view key, const std::string& text, double& value, std::int32_t minimum,
                                  std::int32_t maximum) const
{
    // Leading spaces and tabs are skipped and one sign is noted, so " -0x1F" is seen as signed
    // hexadecimal; on a blank text first equals the size and the compares fail.
    const std::size_t first = std::min(text.find_first_not_of(" \t"), text.size());
    const bool sign = text.compare(first, 1, "-") == 0 || text.compare(first, 1, "+") == 0;
    const std::size_t body = first + (sign ? 1 : 0);
    // Hexadecimal that ParseInteger refused goes to SignedHexadecimal when signed, and otherwise
    // is reported as not a hexadecimal of at most 8 digits.
    if (text.compare(body, 2, "0x") == 0 || text.compare(body, 2, "0X") == 0) {
        if (sign)
            SignedHexadecimal(key, text, text[first] == '-', text.substr(body));
        Unreadable(key, text, "a hexadecimal integer of at most 8 digits, the 32 bits of an integer");
    }
    if (!CIniFile::ParseFloat(text, value))
        NoNumber(key, text, minimum, maximum);
    // 20,000 and 20.000 read as 20 where a count is read, but may stand for
    // 20000; 2.500 and 999.999, no whole numbers, for 2500 and 999999.
    const std::optional<SNumberReadOtherwise> other = NumberReadOtherwise(text, true);
    // A fractional value fails; when a thousands reading exists, as 2500 for "2.500", the message
    // offers it.
    if (value != std::trunc(value)) {
        if (!other || !other->thousands)
            Unreadable(key, text, "a whole number");
        const std::string thousands = CIniFile::FormatFloat(*other->thousands);
        Fail(key, "the text " + Quoted(text) + " is not a whole number: it reads as " + CIniFile::FormatFloat(value)
                      + ", the " + other->MarkName() + " taken as the decimal mark; where the " + other->MarkName()
                      + " separates thousands it is " + thousands + ": write " + thousands + " for that");
    }
    // A whole number beyond 32 bits is told by the limits.
    if (!IsInt32(value))
        return;
    // A whole number within 32 bits that ParseInteger refused was written as a float, as "1E3";
    // the message offers its integer, 1000, and the thousands reading when there is one.
    Fail(key, "the text " + Quoted(text) + " is written as a float, and this key takes an integer only, in decimal"
                  + " digits or in hexadecimal after \"0x\": write "
                  + std::to_string(static_cast<std::int32_t>(value))
                  + (other && other->thousands ? ", or " + CIniFile::FormatFloat(*other->thousands) + " where the "
                                                     + other->MarkName() + " separates thousands"
                                               : ""));
}

void COptionFileReader::SignedHexadecimal(std::string_view key, const std::string& text, bool negative,
                                          const std::string& hexadecimal) const
{
    int pattern = 0;
    if (!CIniFile::ParseInteger(hexadecimal, pattern))
        return;
    // The pattern is taken as unsigned before the sign is applied, so "-0x10" means -16, while
    // "-0xFFFFFFFF" means -4294967295, outside 32 bits, and gets no decimal suggestion.
    const std::int64_t magnitude = static_cast<std::uint32_t>(pattern);
    const std::int64_t meant = negative ? -magnitude : magnitude;
    Fail(key, "the text " + Quoted(text) + " is hexadecimal with a sign, which an integer of the file is not: its"
                  + " hexadecimal, \"0x\" and at most 8 digits, stands for the 32 bits of the integer"
                  + (IsInt32(static_cast<double>(meant)) ? "; write " + std::to_string(meant) : std::string()));
}

std::optional<COptionFileReader::ESwitchText> COptionFileReader::ReadSwitchText(const std::string& text,
                                                                                double& value)
{
    int integer = 0;
    // Integers read as written at any value; a float reads as written only when exactly 0 or 1, so
    // "1.0" is on, "2.0" is WholeAsFloat and "0.5" is NoWholeNumber.
    if (CIniFile::ParseInteger(text, integer)) {
        value = integer;
        return ESwitchText::AsWritten;
    }
    if (!CIniFile::ParseFloat(text, value))
        return std::nullopt;
    if (value == 0.0 || value == 1.0)
        return ESwitchText::AsWritten;
    if (value != std::trunc(value))
        return ESwitchText::NoWholeNumber;
    return IsInt32(value) ? ESwitchText::WholeAsFloat : ESwitchText::OutsideRange;
}

bool COptionFileReader::Bool(std::string_view key, bool fallback) const
{
    const std::optional<std::string> text = Present(key);
    if (!text)
        return fallback;
    double value = 0.0;
    const std::optional<ESwitchText> kind = ReadSwitchText(*text, value);
    if (!kind)
        Unreadable(key, *text, "a switch (0 or 1)");
    // Only a text read as written decides the switch; "2.0" or "0.5" leaves the fallback.
    return *kind == ESwitchText::AsWritten ? value != 0.0 : fallback;
}

bool COptionFileReader::NumberSwitch(std::string_view key, bool fallback) const
{
    const std::optional<std::string> text = Present(key);
    if (!text)
        return fallback;
    double value = 0.0;
    if (!ReadSwitchText(*text, value))
        Unreadable(key, *text, "a switch (0 or 1)");
    // Here every number counts: anything but 0 is on, including 0.5 and 2147483648.
    return value != 0.0;
}

COptionFileReader::ESwitchText COptionFileReader::SwitchText(std::string_view key) const
{
    const std::optional<std::string> text = Present(key);
    double value = 0.0;
    // Absent, empty and non-numeric texts all report AsWritten, so a caller sees the other kinds
    // only for numbers that are not read as written.
    return text ? ReadSwitchText(*text, value).value_or(ESwitchText::AsWritten) : ESwitchText::AsWritten;
}

std::string COptionFileReader::DescribeSwitchText(ESwitchText kind)
{
    switch (kind) {
    case ESwitchText::AsWritten: break;
    case ESwitchText::NoWholeNumber: return "is no whole number";
    case ESwitchText::WholeAsFloat: return "is a whole number written as a float, not as an integer";
    case ESwitchText::OutsideRange:
        return "is a whole number outside the range of an integer, " + std::to_string(kIntMin) + " to "
               + std::to_string(kIntMax);
    }
    return "reads as written";
}

std::string COptionFileReader::String(std::string_view key, const std::string& fallback) const
{
    // Unlike the other readers it uses FindValue directly rather than Present, and it does no
    // checking.
    std::optional<std::string> text = m_ini.FindValue(m_section, key);
    return text ? std::move(*text) : fallback;
}
