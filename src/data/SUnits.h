#pragma once

#include <string>

// One physical unit: its name, its symbol and the value of one unit in the
// coherent SI unit of the same quantity (1.0 for SI units).
struct SUnits {
    std::string m_name;
    std::string m_symbol;
    double m_factor;

    SUnits(std::string name, std::string symbol, double factor)
        : m_name(std::move(name)), m_symbol(std::move(symbol)), m_factor(factor)
    {
    }
};

// The catalogue of units, built at start-up and never changed: the SI base
// and derived units, then the units accepted for use with them (minute to
// rem). Texts are UTF-8.
inline constexpr int kUnitCount = 65;
extern const SUnits Units[kUnitCount];
