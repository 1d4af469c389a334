#include "data/ShortNumber.h"

#include <charconv>

std::string ShortNumber(double value)
{
    // As if by printf in the C locale, which the window's own locale does
    // not touch.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}
