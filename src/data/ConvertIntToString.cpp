#include "data/ConvertIntToString.h"

#include <charconv>

std::string ConvertIntToString(int n)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}
