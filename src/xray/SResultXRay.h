#pragma once

#include "xray/SXRayBremsstrahlung.h"
#include "xray/SXRayCharacteristic.h"
#include "xray/SXRayRegion.h"
#include "xray/SXRaySpectrum.h"

#include <cstdint>
#include <vector>

// The X-ray results of one run point: per specimen region the continuum and
// the lines with their depth distributions, the same summed over the regions,
// and the spectra.
//
// Every record of the tree is a plain value: default construction gives zeros,
// false flags, empty texts and arrays; copies are deep, each array keeping its
// own length apart from any count field (NbRegion, NbElement, NbBin are copied
// as they stand).
//
// A run point that computes no X-rays keeps its record with the arrays of
// zeros and the spectrum's channel centres left out (LeftOutZeros); nothing
// shows such a record, and it is written as the whole one.
struct SResultXRay {
    bool ComputeBremsstrahlung = false;  // option XRayComputeBackground
    bool ComputeCharacteristic = false;  // option XRayComputeCharacteristic
    std::int32_t NbRegion = 0;
    std::vector<SXRayRegion> Region;
    SXRayBremsstrahlung Bremsstrahlung;  // summed over the regions
    SXRayCharacteristic Characteristic;  // summed, one record per distinct atomic number
    SXRaySpectrum Spectrum;
    // Lengths of the arrays of zeros that a run point without X-rays leaves
    // out (XRayRecordZeros.h), in their fixed order, 0 for an array kept,
    // and among them the count of the spectrum's channel centres where they
    // are left out; empty for a whole record. The text form is that of the
    // whole record.
    std::vector<std::uint32_t> LeftOutZeros;
};
