#pragma once

#include <cstdint>

// Share of one X-ray line among the lines of its shell for an element: the K
// shell splits into Ka1, Ka2, Kb1 and Kb2, the L shell into La, Lb1, Lb2 and Lg,
// the M shell has Ma alone. Each line has a weight relative to its shell's main
// line (100) from fits in Z and ln Z; a fraction is the line's weight over the
// sum of the shell's weights.
//
// Line codes shared by the X-ray code: 0 K shell, 1 Ka1, 2 Ka2, 3 Kb1, 4 Kb2,
// 5 L shell, 6 La, 7 Lb1, 8 Lb2, 9 Lg, 10 M shell, 11 Ma.
class CXRayFractionLine
{
public:
    // Code 1 to 4; any other code gives 0.
    double ComputeKLineFraction(int Z, std::uint8_t lineCode) const;
    // Code 6 to 9; any other code gives 0.
    double ComputeLLineFraction(int Z, std::uint8_t lineCode) const;
    // 1 for every element and code.
    double ComputeMLineFraction(int Z, std::uint8_t lineCode) const;
};

// Line codes.
enum XRayLineCode : std::uint8_t {
    LineCodeK = 0,
    LineCodeKa1 = 1,
    LineCodeKa2 = 2,
    LineCodeKb1 = 3,
    LineCodeKb2 = 4,
    LineCodeL = 5,
    LineCodeLa = 6,
    LineCodeLb1 = 7,
    LineCodeLb2 = 8,
    LineCodeLg = 9,
    LineCodeM = 10,
    LineCodeMa = 11,
};
