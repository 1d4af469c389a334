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
// each configuration its twelve records, each followed by an empty line
// (the folders, which end the configuration, are five lines of text).
// The reader checks every item: a damaged or truncated file, a count out of
// range, an unknown header or label, or an atomic number outside 1 to 96
// throws CFileFormatError (record and line in the message) and leaves the
// options as they were. Records that already existed keep what the file
// does not hold (display names, section and key names); configurations read
// never carry the default name.
std::ostream& operator<<(std::ostream& os, const SOption& record);
std::istream& operator>>(std::istream& is, SOption& record);

// What the option half holds that a run does not take as it stands: a
// value outside the range a configuration file may hold (the error names
// the section, the value's line and the value and range in the units of a
// configuration file: "OptionSimulation, line 29: TOA = 200 is not within
// 0 to 180"), or a line missing among the text lines that end a
// configuration's records, its name or its five folders, which have no
// header after them to tell where they end (the error names the lines
// where it is missing), or folder lines read empty, as the writer writes a
// folder the file cannot hold (the error's line is that of the first
// folder, the application folder; folders holds the indices in
// SApplicationDataAndOption::Folders of those read empty, in order).
// The configuration it belongs to counts from 0.
struct SOptionHalfFinding {
    enum class EKind { OutsideLimits, NameLineMissing, FolderLineMissing, FolderLinesEmpty };
    int configuration;
    CFileFormatError error;
    EKind kind = EKind::OutsideLimits;
    std::vector<std::size_t> folders;
};

// The option half read as operator>> reads it, which throws at the first
// value outside its range and at a line missing among the name or folder
// lines, except that, given findings, the half reads on and each is added
// there: such values are kept (the first of each record added); a name is
// read empty, as the line where it belongs is; the folders are not taken
// from the file, but left empty. The folder lines of a configuration read
// empty where no line is missing are added there too (FolderLinesEmpty),
// their folders left empty; operator>> reads them so without a word. A
// line is missing there where the last of those lines reads empty and
// fewer empty lines follow than the writer puts after them: one, and after
// the last configuration emptyLinesAfter (the half alone ends with one; a
// simulation file writes another after it).
// Those empty lines are read.
std::istream& ReadOptionHalf(std::istream& is, SOption& record, std::vector<SOptionHalfFinding>* findings,
                             int emptyLinesAfter = 1);
