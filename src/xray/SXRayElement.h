#pragma once

#include "xray/SXRayIntensityGED.h"
#include "xray/SXRayPhiRhoZE.h"
#include "xray/SXRayPhiRhoZG.h"

#include <array>
#include <cstdint>
#include <string>

// The characteristic lines of one element: identity, intensity per line and,
// per shell, its flags, generated curve, film value and the emitted curve of
// each line. A line counts as computed only when its shell flag is set too; the
// curves of a shell and its lines have one entry per depth bin when the flag is
// set and are empty otherwise.
struct SXRayElement {
    std::int32_t Z = 0;
    std::string Symbol;
    std::string Name;
    double AtomicDensity = 0.0;  // atoms/cm3

    // 0 the element as a whole (stays zero), 1 Ka1, 2 Ka2, 3 Kb1, 4 Kb2, 5 La,
    // 6 Lb1, 7 Lb2, 8 Lg, 9 Ma.
    std::array<SXRayIntensityGED, 10> Line{};

    bool HasK = false;
    bool HasKa1 = false;
    bool HasKa2 = false;
    bool HasKb1 = false;
    bool HasKb2 = false;
    SXRayPhiRhoZG GeneratedK;
    double FilmK = 0.0;  // ionisations in one isolated depth bin at the incident energy
    SXRayPhiRhoZE EmittedKa1;
    SXRayPhiRhoZE EmittedKa2;
    SXRayPhiRhoZE EmittedKb1;
    SXRayPhiRhoZE EmittedKb2;

    bool HasL = false;
    bool HasLa = false;
    bool HasLb1 = false;
    bool HasLb2 = false;
    bool HasLg = false;
    SXRayPhiRhoZG GeneratedL;
    double FilmL = 0.0;
    SXRayPhiRhoZE EmittedLa;
    SXRayPhiRhoZE EmittedLb1;
    SXRayPhiRhoZE EmittedLb2;
    SXRayPhiRhoZE EmittedLg;

    bool HasM = false;
    bool HasMa = false;
    SXRayPhiRhoZG GeneratedM;
    double FilmM = 0.0;
    SXRayPhiRhoZE EmittedMa;
};
