#pragma once

#include "options/SReadWarning.h"

#include <optional>
#include <string>
#include <vector>

// What gives an element written by hand its Z: its Z_n, else the element
// its Symbol_n names, else the one its Name_n names; Nothing leaves it the
// reader's oxygen.
enum class EZGiven { ZKey, Symbol, Name, Nothing };

// What the reading of a configuration file filled in of one element
// (FillMissingElementData).
struct SElementFill {
    int element = 0;  // from 0
    int Z = 0;        // as the run takes it
    EZGiven given = EZGiven::ZKey;
    // The prefixes of the keys the file left out that the run reads or that
    // name the element ("Symbol_", "Z_", "Density_", ...), in the file's
    // order of keys; the Fermi and plasmon energies, and a density the
    // user's MeanDensity stands for, are not among them.
    std::vector<const char*> missing;
    // The element's texts where the file holds them.
    std::optional<std::string> symbol;
    std::optional<std::string> name;
};

// The warnings of a region's fills, in the order of their first element.
// Elements alike, their Z given alike and the same keys missing, share one
// line: "[Region_1] elements 1 to 7 (Fe, Cr, Ni, Mo, Mn, Si, C, named by
// Symbol_n) have no Name_n, Z_n, ...: the run takes ...", the elements by
// the element table's symbols of their Z. An element nothing names, which
// runs as oxygen, has a line of its own that says so first
// (EReadLine::UnnamedElement). A line of elements that lack only what the
// element table gives is no warning (EReadLine::TableValues); one that
// reads a missing weight fraction as 1 is. Each line's key is the first key
// missing of its first element. A fill with nothing missing is told
// nowhere.
std::vector<SReadWarning> DescribeElementFills(const std::string& section, const std::vector<SElementFill>& fills);
