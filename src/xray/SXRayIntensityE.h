#pragma once

// Emitted intensity with its error (see SXRayIntensityGED).
struct SXRayIntensityE {
    double Emitted = 0.0;
    double EmittedError = 0.0;
};
