#include "platform/UnreadableNumber.h"

#include "platform/CIniFile.h"
#include "platform/CNameHash.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsMark(char c) { return c == '.' || c == ','; }

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool StartsWithName(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && CNameHash::SameName(text.substr(0, start.size()), start);
}

// "inf", "infinity", "nan", "nan(...)" in any case, and the forms of
// 1.#INF that some C libraries print.
bool IsNotFinite(std::string_view body)
{
    for (const std::string_view name : {"inf", "infinity", "nan"})
        if (CNameHash::SameName(body, name))
            return true;
    for (const std::string_view start : {"nan(", "1.#inf", "1.#ind", "1.#qnan"})
        if (StartsWithName(body, start))
            return true;
    return false;
}

// A decimal number with any count of marks: digits and marks (at least one
// digit), then an optional exponent; body holds no sign.
struct SDecimalForm {
    std::string_view mantissa;
    long long exponent = 0;
    int marks = 0;
};

bool ReadDecimalForm(std::string_view body, SDecimalForm& form)
{
    std::size_t i = 0;
    bool digit = false;
    for (; i < body.size() && (IsDigit(body[i]) || IsMark(body[i])); ++i) {
        digit = digit || IsDigit(body[i]);
        form.marks += IsMark(body[i]) ? 1 : 0;
    }
    form.mantissa = body.substr(0, i);
    if (!digit)
        return false;
    if (i == body.size())
        return true;
    if (body[i] != 'e' && body[i] != 'E')
        return false;
    ++i;
    const bool negative = i < body.size() && body[i] == '-';
    i += i < body.size() && (body[i] == '-' || body[i] == '+') ? 1 : 0;
    if (i == body.size())
        return false;
    constexpr long long kSaturated = 1000000000;
    for (; i < body.size(); ++i) {
        if (!IsDigit(body[i]))
            return false;
        form.exponent = std::min(form.exponent * 10 + (body[i] - '0'), kSaturated);
    }
    form.exponent = negative ? -form.exponent : form.exponent;
    return true;
}

// The decimal exponent of the mantissa's first digit that is not 0, with
// the exponent added; nothing when every digit is 0.
bool OrderOfMagnitude(const SDecimalForm& form, long long& order)
{
    const std::string_view m = form.mantissa;
    const std::size_t mark = m.find_first_of(".,");
    const std::size_t point = mark == std::string_view::npos ? m.size() : mark;
    const std::size_t first = m.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    const long long place =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    order = form.exponent + place;
    return true;
}

// Whether text is digits grouped in threes by separator, as thousands
// separators group them: one to three digits, the first not 0, then groups
// of three digits, each after one separator.
bool GroupedInThrees(std::string_view text, char separator)
{
    const std::size_t lead = text.find(separator);
    if (lead == 0 || lead > 3 || text[0] == '0')
        return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const bool atSeparator = k >= lead && (k - lead) % 4 == 0;
        if (atSeparator ? text[k] != separator : !IsDigit(text[k]))
            return false;
    }
    return (text.size() - lead) % 4 == 0;
}

// The number with its thousands separators left out, where the marks are
// sure to be such separators: all alike and grouping the digits in threes,
// or the last one alone of its kind (the decimal mark) after digits so
// grouped by the other kind. Empty where they are not ("1..5", "1.2.3").
std::string WithoutSeparators(std::string_view sign, const SDecimalForm& form, std::string_view tail)
{
    const std::string_view m = form.mantissa;
    const std::size_t last = m.find_last_of(".,");
    const char decimal = m[last];
    const char separator = decimal == '.' ? ',' : '.';
    const bool allAlike = m.find(separator) == std::string_view::npos;
    if (allAlike ? !GroupedInThrees(m, decimal) : !GroupedInThrees(m.substr(0, last), separator))
        return {};
    std::string number(sign);
    for (std::size_t k = 0; k < m.size(); ++k)
        if (IsDigit(m[k]))
            number += m[k];
        else if (!allAlike && k == last)
            number += '.';
    return number + std::string(tail);
}

SUnreadableNumber Hexadecimal(std::string_view sign, std::string_view digits)
{
    double value = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
    const bool read = r.ec == std::errc() && r.ptr == digits.data() + digits.size() && std::isfinite(value);
    return {"is written in hexadecimal, which only the integer keys of a file take",
            read ? "write it in decimal, " + std::string(sign) + CIniFile::FormatFloat(value)
                 : std::string("write it in decimal")};
}

SUnreadableNumber OutOfRange(const SDecimalForm& form)
{
    long long order = 0;
    if (!OrderOfMagnitude(form, order))
        return {"is not a number", ""};
    if (order > 0)
        return {"is too large in magnitude for a double to hold", "", true};
    return {"is too small in magnitude for a double to hold (at least "
                + CIniFile::FormatFloat(std::numeric_limits<double>::denorm_min()) + " besides 0)",
            "use 0", true};
}

}  // namespace

SUnreadableNumber DescribeUnreadableNumber(std::string_view text)
{
    const std::string_view trimmed = Trimmed(text);
    const bool hasSign = !trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+');
    const std::string_view sign = trimmed.substr(0, hasSign && trimmed[0] == '-' ? 1 : 0);
    const std::string_view body = trimmed.substr(hasSign ? 1 : 0);
    if (IsNotFinite(body))
        return {"is not a finite number", ""};
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return Hexadecimal(sign, body.substr(2));
    SDecimalForm form;
    if (!ReadDecimalForm(body, form))
        return {"is not a number", ""};
    if (form.marks > 1) {
        const std::size_t exponent = body.find_first_of("eE");
        const std::string plain =
            WithoutSeparators(sign, form, exponent == std::string_view::npos ? "" : body.substr(exponent));
        if (plain.empty())
            return {"holds more than one decimal mark, which a number of the file does not take", ""};
        return {"holds more than one decimal mark, as thousands separators write it, which a number of the file"
                " does not take",
                "write " + plain};
    }
    // The form the file takes: what it does not read lies beyond a double.
    double value = 0.0;
    if (CIniFile::ParseFloat(trimmed, value))
        return {};
    return OutOfRange(form);
}
