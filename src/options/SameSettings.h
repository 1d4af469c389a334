#pragma once

struct SOption;

// Whether two sets of queued options hold the same settings: they are equal
// once the values the run derives from others are left out on both sides.
// Those are the single value of each series (IncidentEnergy, PosXInit,
// PosYInit), the end and step of a series whose switch is off, the
// detector's polar angle, the channel count, the solid angle unless the
// user defines it, the field depth from a range (EFieldZMaxType 1 or 2),
// and every derived composition value of each region (atomic fractions,
// the atomic densities of elements with an atomic mass, the totals, mean Z
// and mean atomic mass, and MeanDensity unless the user defines it). An
// option dialog's Ok stores such values anew, so a pass through the dialogs
// that edits nothing the user sets leaves the settings the same.
bool SameSettings(const SOption& a, const SOption& b);
