#pragma once

#include "options/SSettingKey.h"

#include <string>
#include <vector>

class CWarningSink;
struct OptionsGeneral;
struct SOption;
struct SOptionSimulation;
struct SOptionSpecimen;

// What a run takes differently from what a configuration's options say, told
// before the run starts. Reading keeps every stored value as it stands (the
// derived values of a specimen, the step counts of the series); the run
// derives the composition anew and the walk uses only the first region's;
// these checks find where the run uses something other than what a file
// stores, and add a line per finding to the sink. Each line names
// the source, the region and element, the key, the stored value and the value
// derived from its sources, and what the run uses.
//
// A stored value agrees with the value derived from its sources within the
// rounding of the program's files (AgreesWithDerived), and further:
//  - atomic fractions converted from weight fractions also allow one step of
//    the fifth decimal in the weight fraction and in the sum the conversion
//    divides by (both rounded to 5 decimals first), which is where a value
//    read back from the simulation file can tip the conversion's rounding;
//  - a step count agrees with its series when a writer of the series gives
//    it (COptionSimulationHandle::SeriesCountAgrees): the Simulation
//    dialog's count, the count (end - start) / step truncated plus 1, and,
//    for values read from a simulation file, whose six digits may have moved
//    the quotient across a whole number, the count of the values before
//    that rounding.
// A file the program wrote itself never disagrees beyond that.

// The name of configuration i in messages: the file its options were read
// from, by the shortest end of its path as given that the path of no other
// queued configuration ends with ("x.kvc"; "a/x.kvc" beside "b/x.kvc"), so
// that a path from a file dialog does not stand whole; with the
// configuration's number when several configurations share the file. Its
// number and name when it was not read from a file.
std::string DescribeConfigurationSource(const SOption& options, int i);

// What reading configuration i's file warned about
// (OptionsGeneral::m_readWarnings), each line named as above; the lines of
// the element table's values taken for what the file leaves out, which are
// no warnings, are left out (TableValuesTaken tells them for a batch).
std::vector<std::string> NamedReadWarnings(const SOption& options, int i);

// A specimen of more than one region: its regions 2 to N are carried in the
// options, but the electron walk uses the composition of region 1 throughout.
// With X-rays (xrays: XRayCompute with the continuum or the lines), the line
// says what the run takes of them: each region has X-ray results of its own,
// whose intensities are 0 and whose thin-film values (of the continuum, from
// the region's atomic densities and so its density) and absorption
// coefficients come from its composition.
void CheckRegionsUsed(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                      bool xrays = false);

// A specimen bounded sideways: hXMinSpecimen, hXMaxSpecimen, hYMinSpecimen
// or hYMaxSpecimen other than its default (-1e10 and 1e10 nm). The walk
// ends at the specimen's z bounds only and takes it as unbounded in x and
// y; one line naming the keys that differ with their values.
void CheckSpecimenSides(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings);

// A specimen whose top, hZMaxSpecimen, lies above z = 0, where the beam
// enters: the walk starts every electron below the top, counts it
// backscattered only when it rises above the top, and moves that exit point
// back along its last step onto z = 0. One line naming the key and its
// value. A top below 0 within the rounding that the run takes as 0
// (TopTakenAsZero), one line naming it and the region tops taken with it;
// a deeper one is refused (FindSpecimenDepthFault), not told here.
void CheckSpecimenTop(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings);

// Stored composition values against the values the run derives from what
// the user sets (RunComposition: normalised weight fractions, and the user's
// MeanDensity or the mixture density). Per region, one line when the weight
// fractions do not add up to 1 (within the totals' step), saying the
// normalised fractions the run uses, and one line naming every stored
// derived value that differs from the run's with both values: each
// element's AtomicDensity and AtomicFraction, the region's MeanZ and
// MeanAtomicMass, and the totals the dialogs show against what the
// fractions add up to (TotalWeightFraction the stored weight fractions,
// TotalAtomicFraction the atomic fractions the run derives). The densities
// are CheckRegionDensities's. A value that the configuration file did not
// give and that stands as the reader filled it in (notInFile,
// FilledByReader) is named nowhere. A region the run refuses
// (FindUnusableRegion) gets no line here; a region without matter that the
// walk does not use (region 2 and on), one line saying so.
void CheckStoredComposition(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                            const std::vector<SSettingKey>& notInFile = {});

// Each series (energy, beam X, beam Y) as the run takes it (StartX + j x
// StepX for j below NbStepX) against the series its switch, start, end and
// step give (the simulation handle's ComputeNbStep rule): one line per
// series that differs, naming the section and the keys, what the run takes
// and what to set. The step count must be one a writer of the series gives
// (SeriesCountAgrees), on six digits for values that came through a
// simulation file. A key the file does not give (notInFile) is named as
// missing, with no value.
void CheckSeries(const SOptionSimulation& simulation, const std::string& source, CWarningSink& warnings,
                 bool throughSimulationFile = false, const std::vector<SSettingKey>& notInFile = {});

// Whether a configuration's options came through a simulation file (read
// from one, OptionsGeneral::m_throughSimulationFile, also once saved as a
// configuration file, or with a .kvs as their source file).
bool ReadFromSimulationFile(const OptionsGeneral& general);

// Which checks CheckConfiguration makes: all of them, or those whose lines
// hold alike for every run point of the configuration, which leaves out the
// depth of the field from a range (CheckFieldDepth): the run derives it at
// each run point's incident energy.
enum class EConfigurationChecks { All, SameForEveryRunPoint };

// Every check above, and those of the values the run derives
// (DerivedValueConsistency.h), on configuration i.
void CheckConfiguration(const SOption& options, int i, CWarningSink& warnings,
                        EConfigurationChecks checks = EConfigurationChecks::All);
