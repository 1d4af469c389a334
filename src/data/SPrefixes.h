#pragma once

#include <string>

// One unit prefix: its name, its symbol, its multiplier and the inverse of
// the multiplier (1.0 for a multiplier of 0).
struct SPrefixes {
    std::string m_name;
    std::string m_symbol;
    double m_factor;
    double m_inverseFactor;

    SPrefixes(std::string name, std::string symbol, double factor)
        : m_name(std::move(name)),
          m_symbol(std::move(symbol)),
          m_factor(factor),
          m_inverseFactor(factor != 0.0 ? 1.0 / factor : 1.0)
    {
    }
};

// The catalogue of prefixes, built at start-up and never changed: the
// decimal prefixes yotta to yocto, then the binary prefixes kibi to exbi.
inline constexpr int kPrefixCount = 26;
extern const SPrefixes Prefixes[kPrefixCount];
