#pragma once

#include "options/SOption.h"
#include "results/SResult.h"

// One short run of the sample copper configuration at 20 keV with X-rays
// (lines and continuum) on and 20 trajectories kept, made once per test
// program in a temporary folder with the repository's tabulated data.
struct XRayCopperRun {
    SOption options;
    SResult results;
};

const XRayCopperRun& CopperRun();
