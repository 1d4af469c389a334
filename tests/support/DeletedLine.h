#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <utility>

// Text without its line n (from 1); every line ends with a line feed.
inline std::string WithoutLine(const std::string& text, long n)
{
    std::istringstream in(text);
    std::string out;
    long number = 0;
    for (std::string line; std::getline(in, line);)
        if (++number != n)
            out += line + '\n';
    return out;
}

// The lines where a message says a line is missing: "a line is missing
// among ... lines A to B", or the one line B of "a line is missing: ...,
// line B, stands where"; {0, 0} when it tells of no missing line.
inline std::pair<long, long> LinesOfMissingLine(const std::string& message)
{
    static const std::regex among("a line is missing among [a-z ]*lines ([0-9]+) to ([0-9]+)");
    static const std::regex single("a line is missing: [^;]*, line ([0-9]+), stands where");
    std::smatch m;
    if (std::regex_search(message, m, among))
        return {std::stol(m[1]), std::stol(m[2])};
    if (std::regex_search(message, m, single))
        return {std::stol(m[1]), std::stol(m[1])};
    return {0, 0};
}
