#include "options/NumberReadOtherwise.h"

#include "platform/CIniFile.h"

#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text with its comma left out where the comma may separate thousands:
// an optional sign, one to three digits the first not 0, a comma and three
// digits. Empty otherwise.
std::string WithoutThousandsComma(std::string_view text)
{
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t comma = text.find(',');
    const std::size_t lead = comma == std::string_view::npos ? 0 : comma - sign;
    if (lead < 1 || lead > 3 || text[sign] == '0' || text.size() != comma + 4)
        return {};
    for (std::size_t i = sign; i < text.size(); ++i)
        if (i != comma && !IsDigit(text[i]))
            return {};
    std::string digits(text);
    digits.erase(comma, 1);
    return digits;
}

}  // namespace

std::optional<SNumberReadOtherwise> NumberReadOtherwise(std::string_view text, bool count)
{
    // A real number without a comma reads as written.
    if (!count && text.find(',') == std::string_view::npos)
        return std::nullopt;
    text = Trimmed(text);
    SNumberReadOtherwise reading;
    if (!CIniFile::ParseFloat(text, reading.read))
        return std::nullopt;
    reading.taken = count ? std::trunc(reading.read) : reading.read;
    const std::string thousands = WithoutThousandsComma(text);
    double other = 0.0;
    // A writer of the general form drops trailing zeros: "1,234" may be its
    // 1.234, "1,230" is none of its numbers.
    if (!thousands.empty() && (count || thousands.back() == '0') && CIniFile::ParseFloat(thousands, other))
        reading.thousands = other;
    if (!reading.thousands && reading.taken == reading.read)
        return std::nullopt;
    return reading;
}

std::string DescribeNumberReadOtherwise(const SNumberReadOtherwise& reading)
{
    const std::string taken = CIniFile::FormatFloat(reading.taken);
    std::string text = " reads as " + CIniFile::FormatFloat(reading.read);
    const std::string whole = reading.taken == reading.read ? "" : "a count takes its whole part, " + taken;
    if (!reading.thousands)
        return text + ", and " + whole + ": write " + taken + " to silence this, or the whole number meant";
    const std::string other = CIniFile::FormatFloat(*reading.thousands);
    return text + ", the comma taken as the decimal mark" + (whole.empty() ? "" : ", and " + whole)
           + "; where the comma separates thousands it is " + other + ": write " + other + " for that, or " + taken
           + " to silence this";
}
