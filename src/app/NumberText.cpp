/*
 * Formats a double in general notation with 15 significant digits, then replaces '.' with the
 * caller's decimal separator.
 */
#include "app/NumberText.h"

#include <algorithm>
#include <charconv>

std::string GeneralNumberText(double value, char decimalSeparator)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}
