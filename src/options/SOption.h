#pragma once

#include "data/CFileFormatError.h"
#include "options/OptionsGeneral.h"
#include "options/SApplicationDataAndOption.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionResultDistribution.h"
#include "options/SOptionResultGeneral.h"
#include "options/SOptionResultSpecial.h"
#include "options/SOptionResultTrajectory.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "options/SOptionXRayDetector.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

// The options of every queued configuration: entry i of each list belongs
// to configuration i, and every list holds m_count entries.
struct SOption {
    std::int32_t m_count = 0;
    std::vector<OptionsGeneral> m_general;
    std::vector<SOptionSimulation> m_simulation;
    std::vector<SOptionSpecimen> m_specimen;
    std::vector<SOptionXRayDetector> m_xrayDetector;
    std::vector<SOptionAdvanced> m_advanced;
    std::vector<SOptionPhysicsModel> m_physicsModel;
    std::vector<SOptionResultDistribution> m_resultDistribution;
    std::vector<SOptionResultGeneral> m_resultGeneral;
    std::vector<SOptionResultSpecial> m_resultSpecial;
    std::vector<SOptionResultTrajectory> m_resultTrajectory;
    std::vector<SOptionElectricField> m_electricField;
    std::vector<SApplicationDataAndOption> m_applicationData;
};

// count configurations, each record as its type constructs it.
SOption MakeOptions(int count);

// The option half of a simulation file: the configuration count, then for
// each configuration its twelve records, each followed by an empty line.
// The reader checks every item: a damaged or truncated file, a count out of
// range, an unknown header or label, or an atomic number outside 1 to 96
// throws CFileFormatError (record and line in the message) and leaves the
// options as they were. Records that already existed keep what the file
// does not hold (display names, section and key names); configurations read
// never carry the default name.
std::ostream& operator<<(std::ostream& os, const SOption& record);
std::istream& operator>>(std::istream& is, SOption& record);

// A value of the option half outside the range a configuration file may
// hold: the configuration it belongs to (from 0) and the error that names
// the section, the value's line and the value and range in the units of a
// configuration file ("OptionSimulation, line 29: TOA = 200 is not within
// 0 to 180").
struct SOptionHalfFinding {
    int configuration;
    CFileFormatError error;
};

// The option half read as operator>> reads it (which throws at the first
// value outside its range), except that, given findings, such values are
// kept and the first one of each record is added there.
std::istream& ReadOptionHalf(std::istream& is, SOption& record, std::vector<SOptionHalfFinding>* findings);
