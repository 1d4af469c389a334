#pragma once

// Generated intensity with its error (see SXRayIntensityGED).
struct SXRayIntensityG {
    double Generated = 0.0;
    double GeneratedError = 0.0;
};
