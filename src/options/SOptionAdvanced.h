#pragma once

#include "options/SOptionBool.h"
#include "options/SOptionInt.h"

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
