#pragma once

// Generated and emitted intensity with their errors (see SXRayIntensityGED).
struct SXRayIntensityGE {
    double Generated = 0.0;
    double GeneratedError = 0.0;
    double Emitted = 0.0;
    double EmittedError = 0.0;
};
