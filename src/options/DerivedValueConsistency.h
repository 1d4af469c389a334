#pragma once

#include "options/SSettingKey.h"

#include <string>
#include <vector>

class CWarningSink;
struct SOptionElectricField;
struct SOptionPhysicsModel;
struct SOptionSimulation;
struct SOptionSpecimen;

// Stored values that the run derives, or takes in another form, told before
// the run starts: one line per finding, naming the source, the key, the
// stored value and the value the run uses, and what to change. Numbers carry
// at most 6 significant digits.

// AngleThetaDetector against 90 degrees - TOA; IncidentEnergy, PosXInit and
// PosYInit against the series the run takes. A value the file did not give
// (notInFile, FilledByReader) is quoted nowhere: a derived one left out gets
// no line, the run derives it; a key it follows from left out is named as
// missing.
void CheckDerivedSimulation(const SOptionSimulation& simulation, const std::string& source, CWarningSink& warnings,
                            const std::vector<SSettingKey>& notInFile = {});

// A take-off angle at which the detector does not see what TOA says, with
// X-rays on (XRayCompute, with the lines or the continuum), the polar angle
// taken as the run takes it, 90 degrees - TOA (DetectorDirection):
//  - the detector in or below the plane of the specimen's top (TOA = 0 or
//    180 degrees, or a tilt BeamTheta that turns the top away from it), so
//    that no X-ray leaves towards it: every emitted and detected intensity
//    is 0;
//  - else a TOA above 90 degrees: the polar angle, below 0, points the
//    detector across the beam, and the run gives the X-rays of a TOA of 180
//    degrees - TOA at AnglePhiDetector + 180 degrees.
// One line naming TOA, the tilt and azimuths that differ from 0, and what
// the run gives.
void CheckTakeOffAngle(const SOptionSimulation& simulation, const std::string& source, CWarningSink& warnings);

// A field depth from a range (EFieldZMaxType 1 or 2, while the field is on)
// whose integral does not converge at the first energy. The stored
// EFieldZMax of such a type, like the stored NbChannel, is never compared
// with what the run derives: no dialog lets the user set either, the run
// derives both anew at each run point's energy, and a change of energy in
// the Simulation dialog leaves the stored ones behind; they are kept for
// information only.
void CheckFieldDepth(const SOptionElectricField& field, const SOptionSpecimen& specimen,
                     const SOptionSimulation& simulation, const std::string& source, CWarningSink& warnings);

// A single region whose box is turned over or flat (its minimum not below
// its maximum) on an axis, each such axis named with both values. Else, one
// whose box lies inside the specimen's: the walk uses its composition
// throughout the specimen. Else, one whose z bounds differ from the
// specimen's either way, each bound counted where it differs from a new
// region's too (-2e10 and 0 nm: a film that sets only hZMinSpecimen gets no
// line): the walk fills the specimen's box, and only it, with region 1.
// The last two compare the boxes as the run takes them (TakeTopAsWalked):
// tops within the rounding below 0 are 0 there. A bound the file does not
// give (notInFile) is named as missing.
void CheckSingleRegionBox(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                          const std::vector<SSettingKey>& notInFile = {});

// With every generator the seeds from -1 down to this one each restart it
// into a stream of their own (ran3 starts the seeds below from the start of
// a seed above).
constexpr int LowestSeedOfItsOwnStream = -161803398;

// A fixed seed that does not restart its generator at each run point (a
// positive one, or 0 for ran3 and ran4), told with what the generator does
// with it, or that restarts it into the same stream as another seed. A
// generator the file does not give (notInFile) is named as missing.
void CheckSeed(const SOptionPhysicsModel& physics, const std::string& source, CWarningSink& warnings,
               const std::vector<SSettingKey>& notInFile = {});

// Whether the seed restarts the generator of code at every run point, so
// that the run point's random numbers do not depend on what ran before it.
bool SeedRestartsItsGenerator(int code, int seed);

// The seed of the same stream as seed for the generator of code, the one
// named in the warning (seed itself when no other seed stands for it); the
// streams are those of the first run point of a program, and of every run
// point with a negative seed.
int SeedOfSameStream(int code, int seed);
