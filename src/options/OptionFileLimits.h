#pragma once

#include "options/SOption.h"

#include <string>

// A value of the queued options that no configuration file may hold.
struct SOptionOutsideLimits {
    int m_configuration = -1;  // from 0; -1 when every value may be held
    std::string m_section;
    std::string m_key;
    std::string m_message;  // names the configuration, section, key, value and range
    std::string m_detail;   // the message without the configuration's name

    explicit operator bool() const { return m_configuration >= 0; }
};

// The first value, configuration by configuration in table order, outside
// the range a configuration file may hold (the values a reader refuses) or
// that the walk cannot take (a specimen's z bounds, FindSpecimenDepthFault;
// a region 1 without matter), then the first that lies inside its own
// range but that the run could not lay out with the other fields of its
// configuration (FindOutsideRunBounds): such options do not run soundly,
// so a run does not start on them. Values and ranges are given in the units
// of the configuration file; where the value was read from a text that may
// mean another number, the message ends with how that text reads (its read
// warning, WithReadOtherwise).
SOptionOutsideLimits FindOptionOutsideFileLimits(const SOption& options);
// The same for configuration i alone.
SOptionOutsideLimits FindOptionOutsideFileLimits(const SOption& options, int i);

// A field that lies inside its own file range but that, with the other
// fields it goes with, asks for more than a run point lays out.
struct SOutsideRunBounds {
    std::string m_section;
    std::string m_key;
    std::string m_problem;  // the values, what they would give and the bound, in file units

    explicit operator bool() const { return !m_key.empty(); }
};

// The highest incident energy of the series the run takes (StartEnergy +
// j StepEnergy for j from 0 to NbStepEnergy - 1, one energy for a count
// below 1), eV; counted in floating point, so it may be infinite, never
// overflows.
double HighestSeriesEnergy_eV(const SOptionSimulation& simulation);
// The lowest of them, eV.
double LowestSeriesEnergy_eV(const SOptionSimulation& simulation);

// The energy series against the X-ray spectrum of the detector's channel
// width: its highest energy must be a finite number and give at most
// MaxSpectrumChannels channels (250,000 keV with 5 eV channels). Every run
// point lays its spectrum out, with or without X-rays.
SOutsideRunBounds FindEnergySeriesOutsideRunBounds(const SOptionSimulation& simulation,
                                                   const SOptionXRayDetector& detector);
// Each beam position series (X, Y): its first and last position, Start +
// (NbStep - 1) x Step, finite numbers.
SOutsideRunBounds FindPositionSeriesOutsideRunBounds(const SOptionSimulation& simulation);
// The range the distributions of each run point are laid out on
// (DistributionRange_nm of region 1 as the run derives it) at the highest
// energy of the series: a finite number. Named by the key of region 1 that
// makes it infinite (an atomic mass or a density); a region the run cannot
// use at all (FindRunCompositionFault) is left to that check.
SOutsideRunBounds FindRangeOutsideRunBounds(const SOptionSimulation& simulation, const SOptionSpecimen& specimen);
// The channel counts of the distributions the run lays out (those switched
// on, with their family): at most MaxProfileChannels for a profile and
// MaxGridChannelsPerAxis per axis of an x-y grid, counted made even.
SOutsideRunBounds FindDistributionOutsideRunBounds(const SOptionResultDistribution& distribution);
// The X-ray set-up's counts at the series' highest energy: energy windows
// (NbWindow, lowered to the spectrum's channels) and depth bins (NbFilm) at
// most MaxEnergyWindows and MaxDepthBins. Every run point lays them out.
SOutsideRunBounds FindXRayLayoutOutsideRunBounds(const SOptionSimulation& simulation,
                                                 const SOptionXRayDetector& detector,
                                                 const SOptionAdvanced& advanced);
// All of them, for configuration i.
SOutsideRunBounds FindOutsideRunBounds(const SOption& options, int i);
