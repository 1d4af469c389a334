#include "options/COptionFileReader.h"

#include "options/COptionFileError.h"
#include "options/ReadAsLimit.h"
#include "platform/CIniFile.h"

#include <cmath>

namespace {

// The text of a value as an error quotes it: long values are cut.
std::string Quoted(const std::string& text)
{
    constexpr size_t kLongest = 60;
    if (text.size() <= kLongest)
        return "\"" + text + "\"";
    return "\"" + text.substr(0, kLongest) + "...\"";
}

// Whether a text beyond the range of a double reads as limit at the digits
// of a configuration file: 1.79769313486232E308, e308, e+308 and E+308 all
// stand for the largest double. The text is read scaled down by 10^300 and
// compared with the limit scaled alike.
bool TextReadsAsLimit(const std::string& text, double limit)
{
    constexpr int kShift = 300;
    const std::size_t mark = text.find_first_of("eE");
    if (mark == std::string::npos || limit == 0.0)
        return false;
    std::string exponentText = text.substr(mark + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.erase(0, 1);
    int exponent = 0;
    if (!CIniFile::ParseInteger(exponentText, exponent) || exponent < kShift)
        return false;
    double scaled = 0.0;
    if (!CIniFile::ParseFloat(text.substr(0, mark) + "e" + std::to_string(exponent - kShift), scaled))
        return false;
    return ReadAsLimit(scaled, limit * 1e-300, limit * 1e-300, kConfigurationFileDigits) == limit * 1e-300;
}

}  // namespace

COptionFileReader::COptionFileReader(const CIniFile& ini, std::string section)
    : m_ini(ini), m_section(std::move(section))
{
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

void COptionFileReader::CheckLimits(std::string_view key, double value, double minimum, double maximum) const
{
    if (!std::isfinite(value))
        Fail(key, "the value " + CIniFile::FormatFloat(value) + " is not a finite number");
    COptionFileError::CheckRange(File(), m_section, std::string(key), value, minimum, maximum);
}

std::optional<std::string> COptionFileReader::Present(std::string_view key) const
{
    std::optional<std::string> value = m_ini.FindValue(m_section, key);
    if (value && value->empty())
        value.reset();
    return value;
}

double COptionFileReader::Float(std::string_view key, double fallback, double minimum, double maximum) const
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
        Unreadable(key, *text, "a finite number");
    }
    value = ReadAsLimit(value, minimum, maximum, kConfigurationFileDigits);
    CheckLimits(key, value, minimum, maximum);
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
    if (writtenAsFloat) {
        if (!CIniFile::ParseFloat(*text, value))
            Unreadable(key, *text, "a number");
        value = std::trunc(value);
    } else {
        if (!CIniFile::ParseInteger(*text, integer))
            Unreadable(key, *text, "a whole number");
        value = integer;
    }
    // Within the limits before it becomes an integer.
    CheckLimits(key, value, minimum, maximum);
    return static_cast<std::int32_t>(value);
}

bool COptionFileReader::Bool(std::string_view key, bool fallback) const
{
    const std::optional<std::string> text = Present(key);
    if (!text)
        return fallback;
    // A whole number as the switch's integer read: true unless 0; a number
    // written as a float when it is 0 or 1. Another number (0.5) is no
    // whole number, so the switch keeps its default (SwitchIsNoWholeNumber
    // tells it); a text that is no number is refused.
    int integer = 0;
    if (CIniFile::ParseInteger(*text, integer))
        return integer != 0;
    double value = 0.0;
    if (!CIniFile::ParseFloat(*text, value))
        Unreadable(key, *text, "a switch (0 or 1)");
    if (value != 0.0 && value != 1.0)
        return fallback;
    return value != 0.0;
}

bool COptionFileReader::NumberSwitch(std::string_view key, bool fallback) const
{
    const std::optional<std::string> text = Present(key);
    if (!text)
        return fallback;
    double value = 0.0;
    if (!CIniFile::ParseFloat(*text, value))
        Unreadable(key, *text, "a switch (0 or 1)");
    return value != 0.0;
}

bool COptionFileReader::SwitchIsNoWholeNumber(std::string_view key) const
{
    const std::optional<std::string> text = Present(key);
    int integer = 0;
    double value = 0.0;
    return text && !CIniFile::ParseInteger(*text, integer) && CIniFile::ParseFloat(*text, value) && value != 0.0
           && value != 1.0;
}

std::string COptionFileReader::String(std::string_view key, const std::string& fallback) const
{
    std::optional<std::string> text = m_ini.FindValue(m_section, key);
    return text ? std::move(*text) : fallback;
}
