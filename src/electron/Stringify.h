#pragma once

#include <stdexcept>
#include <string>

// Thrown by stringify when a number cannot be turned into text.
class BadConversion : public std::runtime_error
{
public:
    explicit BadConversion(const std::string& message) : std::runtime_error(message) {}
};

// The number as text in the default stream form (six significant digits),
// independent of the user's locale.
std::string stringify(double value);
