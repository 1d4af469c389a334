#pragma once

#include "xray/SResultXRay.h"

#include <iosfwd>

// Text form of the X-ray results of a run point in the simulation file: one
// value per line (line feed alone), doubles in the general form with six
// significant digits, flags as 0 or 1, texts on a line of their own (a text
// of 200 characters or more as an empty line). Every nested record is
// followed by one empty line; counts stand before the entries they count:
//  - SXRayArray: NbBin, Minimum, Maximum, Step, then NbBin centres;
//  - SXRayBremsstrahlung: Total, EnergyAxis, the window count and windows,
//    the film count and values, DepthAxis, the curve count and curves;
//  - SXRayCharacteristic: Total, DepthAxis, NbElement and NbElement elements;
//  - SXRayElement: Z, Symbol, Name, AtomicDensity, the ten line records,
//    then per shell its flags, generated curve, film value and line curves;
//  - SXRaySpectrumTypeDetector: the three sums, the channel count and per
//    channel Total, Background, Characteristic;
//  - SXRaySpectrumLine: identity, Indice, Energy, LineName, the six values,
//    the window count and per window channel its four values;
//  - SXRaySpectrumTypePhoton: the five states, the line count and per line
//    the line and its twin without efficiency;
//  - SResultXRay: the two flags, NbRegion and the regions, the two totals
//    and the spectrum; a record with arrays of zeros left out is written
//    whole, those zeros written as they stood without being laid out
//    (CLeftOutArrays).
// A writer never reads past an array: where a count field exceeds its array,
// default entries stand in for the missing ones.
//
// The readers check every item: a damaged or truncated file, a negative
// count or an atomic number outside 0 to 106 throws CFileFormatError naming
// the record, the line and the field, and leaves the record as it was.

std::ostream& operator<<(std::ostream& os, const SXRayIntensityGED& record);
std::ostream& operator<<(std::ostream& os, const SXRayIntensityGE& record);
std::ostream& operator<<(std::ostream& os, const SXRayIntensityG& record);
std::ostream& operator<<(std::ostream& os, const SXRayIntensityE& record);
std::ostream& operator<<(std::ostream& os, const SXRayIndice& record);
std::ostream& operator<<(std::ostream& os, const SXRayArray& record);
std::ostream& operator<<(std::ostream& os, const SXRayPhiRhoZGE& record);
std::ostream& operator<<(std::ostream& os, const SXRayPhiRhoZG& record);
std::ostream& operator<<(std::ostream& os, const SXRayPhiRhoZE& record);
std::ostream& operator<<(std::ostream& os, const SXRayBremsstrahlung& record);
std::ostream& operator<<(std::ostream& os, const SXRayCharacteristic& record);
std::ostream& operator<<(std::ostream& os, const SXRayElement& record);
std::ostream& operator<<(std::ostream& os, const SXRayRegion& record);
std::ostream& operator<<(std::ostream& os, const SXRaySpectrumTypeDetector& record);
std::ostream& operator<<(std::ostream& os, const SXRaySpectrumLine& record);
std::ostream& operator<<(std::ostream& os, const SXRaySpectrumTypePhoton& record);
std::ostream& operator<<(std::ostream& os, const SXRaySpectrum& record);
std::ostream& operator<<(std::ostream& os, const SResultXRay& record);

std::istream& operator>>(std::istream& is, SXRayIntensityGED& record);
std::istream& operator>>(std::istream& is, SXRayIntensityGE& record);
std::istream& operator>>(std::istream& is, SXRayIntensityG& record);
std::istream& operator>>(std::istream& is, SXRayIntensityE& record);
std::istream& operator>>(std::istream& is, SXRayIndice& record);
std::istream& operator>>(std::istream& is, SXRayArray& record);
std::istream& operator>>(std::istream& is, SXRayPhiRhoZGE& record);
std::istream& operator>>(std::istream& is, SXRayPhiRhoZG& record);
std::istream& operator>>(std::istream& is, SXRayPhiRhoZE& record);
std::istream& operator>>(std::istream& is, SXRayBremsstrahlung& record);
std::istream& operator>>(std::istream& is, SXRayCharacteristic& record);
std::istream& operator>>(std::istream& is, SXRayElement& record);
std::istream& operator>>(std::istream& is, SXRayRegion& record);
std::istream& operator>>(std::istream& is, SXRaySpectrumTypeDetector& record);
std::istream& operator>>(std::istream& is, SXRaySpectrumLine& record);
std::istream& operator>>(std::istream& is, SXRaySpectrumTypePhoton& record);
std::istream& operator>>(std::istream& is, SXRaySpectrum& record);
std::istream& operator>>(std::istream& is, SResultXRay& record);
