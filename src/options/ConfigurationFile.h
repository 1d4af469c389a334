#pragma once

#include "options/SApplicationDataAndOption.h"
#include "options/SOption.h"
#include "platform/EFileKind.h"

#include <string>

class CWarningSink;

// Outcome of reading or writing a whole configuration file (.kvc).
struct SConfigurationFileStatus {
    bool m_error = false;  // true: the file failed; the fields below say where
    std::string m_file;
    std::string m_section;  // the section being read or written when it failed
    std::string m_key;      // the key at fault; empty when the file as a whole failed
    std::string m_message;  // the text to show, naming the file (and section and key)
};

// A configuration file holds one configuration. Eleven option handles share
// it, always in this order: general (no section), simulation
// ("OptionSimulation"), specimen ("OptionSpecimen" and "Region_<n>"),
// X-ray detector ("XRayDetector"), advanced ("OptionAdvanced"), physics
// model ("PhysicsModel"), result distribution ("ResultDistribution"),
// general results ("OptionResultGeneral"), special results (no section),
// kept trajectories ("OptionResultTrajectory") and electric field
// ("ElectricField"). A hand-written section "Path" with the key
// "ResultsPath" is read; no handle writes it (a save takes it over from the
// configuration's own file, SaveConfigurationFile).

// Writes configuration index of option into the file: the file is read
// once, every handle writes its sections into that text, and the whole is
// saved once through one temporary file and one rename, so the file is
// either the old one or the new one. Each key a handle writes stands once,
// in the first section of its name: its other lines go, and a section given
// again that held nothing else (CIniFile). Sections and keys that no handle
// writes stay in the file (the detector section is emptied first; the
// region sections past NbRegion and the element keys past a region's
// NbElement go, COptionSpecimenHandle::WriteOptionFile). The
// detector's NbChannel is written as the run derives it (StoredChannelCount
// at the highest energy of the series), whatever the record holds.
// kind: a file the user saves (the default), or the option snapshot of a run
// point, written as its other result files are. exactNumbers: every number
// in the fewest digits that read back to the record's double (a run point's
// snapshot, which runs it again to the bit); otherwise in 15 significant
// digits.
SConfigurationFileStatus WriteConfigurationFile(const std::string& path, const SOption& option, int index,
                                                EFileKind kind = EFileKind::Document, bool exactNumbers = false);

// The text WriteConfigurationFile writes into a new file (one path does not
// name), formed in memory: nothing is read or written, and path only names
// the file in the status. text is set where the status holds no error.
SConfigurationFileStatus FormConfigurationText(const std::string& path, const SOption& option, int index,
                                               bool exactNumbers, std::string& text);

// Whether path ends in "kvc" as it stands ("KVC" does not): the name of a
// configuration file.
bool NamesConfigurationFile(const std::string& path);

// Save and Save As: configuration index written into path, which it
// replaces whole. The text written is that of the configuration's own file
// (OptionsGeneral::m_sourceFile, when that names a configuration file,
// *.kvc) with the options written in as WriteConfigurationFile writes them:
// the sections and keys no handle writes (a "Path" section written by hand)
// go with the configuration, and nothing of what path held stays. Saved onto
// its own file, this is WriteConfigurationFile; a configuration without one
// (a new one, one read from a simulation file, its file gone) is written
// alone. Where the own file cannot be read the options are written alone as
// well, and m_message of the successful status says so, naming that file.
SConfigurationFileStatus SaveConfigurationFile(const std::string& path, const SOption& option, int index);

// Reads the file into configuration index of option. The configuration is
// named after the file (its name up to the last "."; the default-name mark
// when that is "default"), and its folder record is the application's with
// the result folder of a "Path" section when the file has one.
// The file is read once. A value that cannot be taken (a text that is not
// a number of the key's type, a value outside the range a file may hold
// (the handles' tables), a file that cannot be read, a file that holds none of the
// sections of a configuration) fails the whole file: the status names file,
// section and key, and the configuration holds the handles' defaults and the
// application's folders - it must not be run in place of the file. A value
// refused whose text may mean another number ("1,000", NumberReadOtherwise)
// is told with how that text reads (WithReadOtherwise). A key
// that is absent or has an empty value keeps its default, but for the keys
// of an element, which the specimen's reader fills in from the element
// table as the element dialog does, with a warning (FillMissingElementData).
// Warnings (a key given again, KeysGivenAgainWarnings, first; a value
// computed in place of a missing one, a switch written 0.5) go to the sink,
// named as the run names the file (DescribeConfigurationSource), and stay
// with the configuration (OptionsGeneral::m_readWarnings) for the warnings
// of its run points.
SConfigurationFileStatus ReadConfigurationFile(const std::string& path, SOption& option, int index,
                                               const SApplicationDataAndOption& application,
                                               CWarningSink* warnings = nullptr);

// After a change of the options in the program (an option dialog, the
// wizard) from before: each read warning of a configuration
// (OptionsGeneral::m_readWarnings) is kept as long as the setting it is
// about, its section and key, is written alike in a configuration file of
// both, and dropped where it changed: "the atomic density is computed from
// the composition" stays after NbElectron changed, and goes when the
// region's composition did; "XRayCompute = 0.5 ... reads as its default"
// goes once XRayCompute is set. A configuration before does not hold loses
// them all.
void ForgetReadWarningsOfChangedSettings(SOption& options, const SOption& before);

// Configuration index := every handle's defaults (the name empty with the
// default-name mark) and the application's folders.
void ResetConfiguration(SOption& option, int index, const SApplicationDataAndOption& application);

// The default configuration at start-up, into configuration 0: read from
// the file when it exists; otherwise the defaults, written into a new file.
// A file that fails to read is reported and left as it is; configuration 0
// then holds the defaults.
SConfigurationFileStatus LoadDefaultConfigurationFile(const std::string& path, SOption& option,
                                                      const SApplicationDataAndOption& application,
                                                      CWarningSink* warnings = nullptr);
