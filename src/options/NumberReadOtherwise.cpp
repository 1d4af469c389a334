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

// The text with its mark left out where the mark may separate thousands:
// an optional sign, one to three digits the first not 0, the mark and three
// digits. Empty otherwise.
std::string WithoutThousandsMark(std::string_view text, char mark)
{
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t at = text.find(mark);
    const std::size_t lead = at == std::string_view::npos ? 0 : at - sign;
    if (lead < 1 || lead > 3 || text[sign] == '0' || text.size() != at + 4)
        return {};
    for (std::size_t i = sign; i < text.size(); ++i)
        if (i != at && !IsDigit(text[i]))
            return {};
    std::string digits(text);
    digits.erase(at, 1);
    return digits;
}

// The number with the mark read as a thousands separator, where a person
// may have meant that. A writer of the general form drops trailing zeros:
// "1,234" may be its 1.234, "1,230" is none of its numbers; it writes a
// count without a mark. A real number's dot is the file's own mark.
std::optional<double> ReadWithThousands(std::string_view text, bool count, char mark)
{
    const std::string digits = WithoutThousandsMark(text, mark);
    double other = 0.0;
    if (digits.empty() || !(count || (mark == ',' && digits.back() == '0')) || !CIniFile::ParseFloat(digits, other))
        return std::nullopt;
    return other;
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
    reading.mark = text.find(',') == std::string_view::npos ? '.' : ',';
    reading.thousands = ReadWithThousands(text, count, reading.mark);
    if (!reading.thousands && reading.taken == reading.read)
        return std::nullopt;
    return reading;
}

std::string DescribeReadings(const SNumberReadOtherwise& reading)
{
    const std::string text = " reads as " + CIniFile::FormatFloat(reading.read);
    const std::string whole =
        reading.taken == reading.read ? "" : "a count takes its whole part, " + CIniFile::FormatFloat(reading.taken);
    if (!reading.thousands)
        return text + ", and " + whole;
    const std::string mark = reading.MarkName();
    return text + ", the " + mark + " taken as the decimal mark" + (whole.empty() ? "" : ", and " + whole)
           + "; where the " + mark + " separates thousands it is " + CIniFile::FormatFloat(*reading.thousands);
}

std::string DescribeNumberReadOtherwise(const SNumberReadOtherwise& reading)
{
    const std::string taken = CIniFile::FormatFloat(reading.taken);
    if (!reading.thousands)
        return DescribeReadings(reading) + ": write " + taken + " to silence this, or the whole number meant";
    const std::string other = CIniFile::FormatFloat(*reading.thousands);
    return DescribeReadings(reading) + ": write " + other + " for that, or " + taken + " to silence this";
}
