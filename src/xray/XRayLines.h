#pragma once

#include "data/ElementData.h"
#include "xray/SXRayElement.h"

#include <array>

// The nine X-ray lines of an element in their fixed order Ka1, Ka2, Kb1, Kb2,
// La, Lb1, Lb2, Lg, Ma: the name that the spectrum and the result files use,
// the line record in SXRayElement::Line, the line-energy table, the line code
// (1-4 K, 6-9 L, 11 M) and the shell (0 K, 1 L, 2 M).
struct SXRayLineInfo {
    const char* name;
    int lineIndex;
    LineEnergyIndex energyTable;
    int lineCode;
    int shell;
};

inline constexpr std::array<SXRayLineInfo, 9> XRayLines = {{
    {"Ka1", 1, LineEnergyKa1, 1, 0},
    {"Ka2", 2, LineEnergyKa2, 2, 0},
    {"Kb1", 3, LineEnergyKb1, 3, 0},
    {"Kb2", 4, LineEnergyKb2, 4, 0},
    {"La", 5, LineEnergyLa, 6, 1},
    {"Lb1", 6, LineEnergyLb1, 7, 1},
    {"Lb2", 7, LineEnergyLb2, 8, 1},
    {"Lg", 8, LineEnergyLg, 9, 1},
    {"Ma", 9, LineEnergyMa, 11, 2},
}};

// The line's own flag in the element record.
inline bool HasLineFlag(const SXRayElement& e, const SXRayLineInfo& line)
{
    switch (line.lineIndex) {
    case 1: return e.HasKa1;
    case 2: return e.HasKa2;
    case 3: return e.HasKb1;
    case 4: return e.HasKb2;
    case 5: return e.HasLa;
    case 6: return e.HasLb1;
    case 7: return e.HasLb2;
    case 8: return e.HasLg;
    case 9: return e.HasMa;
    default: return false;
    }
}

// A line is computed when its shell flag and its own flag are set.
inline bool IsLineFlagged(const SXRayElement& e, const SXRayLineInfo& line)
{
    const bool shell = line.shell == 0 ? e.HasK : line.shell == 1 ? e.HasL : e.HasM;
    return shell && HasLineFlag(e, line);
}

// Energy of the line for an atomic number (eV); 0 outside the tables.
inline double LineEnergyOf(int Z, const SXRayLineInfo& line)
{
    if (Z < 1 || Z > ElementCount)
        return 0.0;
    return LineEnergy[line.energyTable][static_cast<std::size_t>(Z - 1)];
}

// The emitted depth curve of the line in the element record.
inline const SXRayPhiRhoZE& EmittedCurve(const SXRayElement& e, const SXRayLineInfo& line)
{
    static constexpr SXRayPhiRhoZE SXRayElement::*Curves[] = {
        &SXRayElement::EmittedKa1, &SXRayElement::EmittedKa2, &SXRayElement::EmittedKb1,
        &SXRayElement::EmittedKb2, &SXRayElement::EmittedLa,  &SXRayElement::EmittedLb1,
        &SXRayElement::EmittedLb2, &SXRayElement::EmittedLg,  &SXRayElement::EmittedMa};
    return e.*Curves[line.lineIndex - 1];
}
