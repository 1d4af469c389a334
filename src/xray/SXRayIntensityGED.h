#pragma once

// Intensity generated in the specimen, emitted towards the detector and found
// in the detected spectrum, each with its error, and the mass absorption
// coefficient of the region at the line energy (cm2/g). While a run point
// accumulates, a value holds the sum over electrons and its error the sum of
// squares; afterwards the mean and its standard error.
struct SXRayIntensityGED {
    double Generated = 0.0;
    double GeneratedError = 0.0;
    double Emitted = 0.0;
    double EmittedError = 0.0;
    double Detected = 0.0;
    double DetectedError = 0.0;
    double MassAbsorption = 0.0;
};
