#pragma once

#include "options/SOptionBool.h"
#include "options/SOptionInt.h"

#include <iosfwd>

// Advanced settings of the X-ray computation.
struct SOptionAdvanced {
    SOptionInt NbFilm;
    SOptionInt NbWindow;  // bremsstrahlung energy windows
    SOptionBool ThrowWarning;
    double FactorB = 1.0;  // scale factors of the detected spectrum
    double FactorK = 1.0;
    double FactorL = 1.0;
    double FactorM = 1.0;

    SOptionAdvanced()
    {
        NbFilm.Set("Nb Film", 200);
        NbWindow.Set("Nb Window", 200);
        ThrowWarning.Set("Throw Warning", false);
    }
};

// Text form in the simulation file: "[Advanced]", the three named values
// (value and empty line each, names not stored: the reader keeps them),
// then the four factors. The reader throws CFileFormatError on a damaged or
// truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionAdvanced& record);
std::istream& operator>>(std::istream& is, SOptionAdvanced& record);
