#include "options/ConfigurationFile.h"

#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionFileError.h"
#include "options/COptionGeneralHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultSpecialHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionXRayDetectorHandle.h"
#include "options/KeysGivenAgainWarnings.h"
#include "options/OptionConsistency.h"
#include "options/OptionFileLimits.h"
#include "options/XRayChannelCount.h"
#include "platform/CIniFile.h"
#include "platform/CNameHash.h"
#include "platform/CWarningSink.h"
#include "platform/Utf16Text.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

// The eleven handles of one configuration file.
struct Handles {
    COptionGeneralHandle general;
    COptionSimulationHandle simulation;
    COptionSpecimenHandle specimen;
    COptionXRayDetectorHandle xrayDetector;
    COptionAdvancedHandle advanced;
    COptionPhysicsModelHandle physicsModel;
    COptionResultDistributionHandle resultDistribution;
    COptionResultGeneralHandle resultGeneral;
    COptionResultSpecialHandle resultSpecial;
    COptionResultTrajectoryHandle resultTrajectory;
    COptionElectricFieldHandle electricField;
};

// The sections a configuration file holds; a file with none of them is
// some other file.
// clang-format off
const char* const kSections[] = {
    "OptionSimulation", "OptionSpecimen", "XRayDetector",
    "OptionAdvanced", "PhysicsModel", "ResultDistribution",
    "OptionResultGeneral", "OptionResultTrajectory", "ElectricField", "Region_1",
};
// clang-format on

// One step of the file: the section it concerns (for the report) and the
// work, which raises an error when it fails.
struct Step {
    const char* section;
    std::function<void()> run;
};

void CheckIndex(const SOption& option, int index)
{
    if (index < 0 || index >= option.m_count || static_cast<size_t>(index) >= option.m_general.size()
        || static_cast<size_t>(index) >= option.m_applicationData.size())
        throw std::out_of_range("configuration index out of range");
}

// Runs the steps in order up to the first error; the status names the
// file, section and key.
SConfigurationFileStatus RunSteps(const std::string& path, const std::vector<Step>& steps)
{
    SConfigurationFileStatus status;
    status.m_file = path;
    for (const Step& step : steps) {
        try {
            step.run();
            continue;
        } catch (const COptionFileError& e) {
            status.m_section = e.Section();
            status.m_key = e.Key();
            status.m_message = e.what();
        } catch (const CIniFileError& e) {
            status.m_message = e.what();
        } catch (const std::exception& e) {
            status.m_section = step.section;
            status.m_message = std::string(e.what()) + " (section [" + step.section + "])";
        }
        status.m_error = true;
        break;
    }
    return status;
}

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writing one handle's section(s): the record into the handle, the handle
// into the file's text.
template <typename Handle, typename Record>
Step WriteStep(const char* section, Handle& handle, const Record& record, CIniFile& ini)
{
    return {section, [&handle, &record, &ini] {
                handle.SetOption(record);
                handle.WriteOptionFile(ini);
            }};
}

// Reading one handle's section(s): the file into the handle, the handle
// into the record.
template <typename Handle, typename Record, typename... Extra>
Step ReadStep(const char* section, Handle& handle, Record& record, const CIniFile& ini, Extra... extra)
{
    return {section, [&handle, &record, &ini, extra...] {
                handle.ReadOptionFile(ini, extra...);
                handle.GetOption(record);
            }};
}

template <typename Handle, typename Record>
void ResetRecord(Handle& handle, Record& record)
{
    handle.ResetToDefault();
    handle.GetOption(record);
}

// The switches of the file whose text does not read as written (0.5):
// one line each.
void WarnSwitchesReadOtherwise(const CIniFile& ini, std::vector<SReadWarning>& warnings)
{
    const std::vector<std::vector<SReadWarning>> found = {
        COptionSimulationHandle::Table().SwitchesReadOtherwise(ini),
        COptionSpecimenHandle::Table().SwitchesReadOtherwise(ini),
        COptionXRayDetectorHandle::Table().SwitchesReadOtherwise(ini),
        COptionAdvancedHandle::Table().SwitchesReadOtherwise(ini),
        COptionPhysicsModelHandle::Table().SwitchesReadOtherwise(ini),
        COptionResultDistributionHandle::Table().SwitchesReadOtherwise(ini),
        COptionResultGeneralHandle::Table().SwitchesReadOtherwise(ini),
        COptionResultTrajectoryHandle::Table().SwitchesReadOtherwise(ini),
        COptionElectricFieldHandle::Table().SwitchesReadOtherwise(ini),
    };
    for (const std::vector<SReadWarning>& table : found)
        for (SReadWarning warning : table) {
            warning.text += ". Write 0 or 1 to silence this.";
            warnings.push_back(std::move(warning));
        }
}

// What reading configuration index's file warned about: kept with the
// configuration for its run points, and told named as the run names it.
void KeepReadWarnings(SOption& option, int index, std::vector<SReadWarning> read, CWarningSink* warnings)
{
    option.m_general[static_cast<size_t>(index)].m_readWarnings = std::move(read);
    if (warnings != nullptr)
        for (std::string& line : NamedReadWarnings(option, index))
            warnings->Add(std::move(line));
}

// The steps that write configuration index of option into ini, through the
// handles h, in the file's order of sections.
std::vector<Step> WriteSteps(Handles& h, const SOption& option, size_t i, const SOptionSimulation& simulation,
                             const SOptionSpecimen& specimen, const SOptionXRayDetector& detector, CIniFile& ini)
{
    return {
        WriteStep("", h.general, option.m_general[i], ini),
        WriteStep("OptionSimulation", h.simulation, simulation, ini),
        WriteStep("OptionSpecimen", h.specimen, specimen, ini),
        WriteStep("XRayDetector", h.xrayDetector, detector, ini),
        WriteStep("OptionAdvanced", h.advanced, option.m_advanced[i], ini),
        WriteStep("PhysicsModel", h.physicsModel, option.m_physicsModel[i], ini),
        WriteStep("ResultDistribution", h.resultDistribution, option.m_resultDistribution[i], ini),
        WriteStep("OptionResultGeneral", h.resultGeneral, option.m_resultGeneral[i], ini),
        WriteStep("", h.resultSpecial, option.m_resultSpecial[i], ini),
        WriteStep("OptionResultTrajectory", h.resultTrajectory, option.m_resultTrajectory[i], ini),
        WriteStep("ElectricField", h.electricField, option.m_electricField[i], ini),
    };
}

// The records of configuration i as a configuration file writes them: the
// channel count as the run derives it, for the reader's information, the
// ends of series that came through a simulation file giving their counts
// (COptionSimulationHandle::KeepCountsInEnds), and the derived values of
// the simulation and the specimen that its configuration file did not give
// as the run derives them (DeriveValuesFilledIn), not as the reader's
// defaults. specimen: written in place of the configuration's own.
struct SWrittenRecords {
    SOptionSimulation simulation;
    SOptionXRayDetector detector;
    const SOptionSpecimen& stored;
    std::optional<SOptionSpecimen> filledIn;

    SWrittenRecords(const SOption& option, size_t i, const SOptionSpecimen* specimen)
        : simulation(option.m_simulation[i]),
          detector(option.m_xrayDetector[i]),
          stored(specimen != nullptr ? *specimen : option.m_specimen[i])
    {
        if (option.m_general[i].m_throughSimulationFile)
            COptionSimulationHandle::KeepCountsInEnds(simulation);
        detector.NbChannel =
            StoredChannelCount(HighestSeriesEnergy_eV(option.m_simulation[i]), detector.TypeeVChannel);
        if (const auto& notInFile = option.m_general[i].m_keysNotInFile; !notInFile.empty()) {
            COptionSimulationHandle::DeriveValuesFilledIn(simulation, notInFile);
            filledIn = stored;
            COptionSpecimenHandle::DeriveValuesFilledIn(*filledIn, notInFile);
        }
    }

    const SOptionSpecimen& Specimen() const { return filledIn ? *filledIn : stored; }
};

// Configuration i of option written into ini, a step a handle, then save
// when it is given; the status names the file path.
SConfigurationFileStatus WriteSectionsInto(CIniFile& ini, const std::string& path, const SOption& option, size_t i,
                                           std::function<void()> save = {},
                                           const SOptionSpecimen* specimen = nullptr)
{
    Handles h;
    const SWrittenRecords records(option, i, specimen);
    std::vector<Step> steps =
        WriteSteps(h, option, i, records.simulation, records.Specimen(), records.detector, ini);
    if (save)
        steps.push_back({"", std::move(save)});
    return RunSteps(path, steps);
}

// The text of textFrom with configuration index written in, saved into
// path (WriteConfigurationFile, SaveConfigurationFile).
SConfigurationFileStatus WriteConfigurationText(const std::string& path, const std::string& textFrom,
                                                const SOption& option, int index, EFileKind kind, bool exactNumbers)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    SConfigurationFileStatus status;
    status.m_file = path;
    std::unique_ptr<CIniFile> ini;
    std::string note;
    try {
        ini = std::make_unique<CIniFile>(path, textFrom, kind);
    } catch (const CIniFileError& e) {
        if (textFrom == path) {
            status.m_error = true;
            status.m_message = e.what();
            return status;
        }
        // The options are the user's: they are written alone rather than not
        // at all, and the note says what did not come with them.
        ini = std::make_unique<CIniFile>(path, std::string(), kind);
        note = path + " holds the options alone: the sections that the configuration's own file holds beside "
               + "them did not come with them, since that file cannot be read (" + e.what() + ").";
    }
    ini->SetExactNumbers(exactNumbers);
    // The whole file in one temporary file and one rename.
    status = WriteSectionsInto(*ini, path, option, i, [&] { ini->UpdateFile(); });
    if (status.m_error)
        ini->DiscardChanges();
    else
        status.m_message = note;
    return status;
}

}  // namespace

SConfigurationFileStatus FormConfigurationText(const std::string& path, const SOption& option, int index,
                                               bool exactNumbers, std::string& text)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    // A file of no name is held in memory alone.
    CIniFile ini("");
    ini.SetExactNumbers(exactNumbers);
    const SConfigurationFileStatus status = WriteSectionsInto(ini, path, option, i);
    if (!status.m_error)
        text = ini.Text();
    ini.DiscardChanges();
    return status;
}

bool NamesConfigurationFile(const std::string& path)
{
    return path.size() >= 3 && path.compare(path.size() - 3, 3, "kvc") == 0;
}

SConfigurationFileStatus WriteConfigurationFile(const std::string& path, const SOption& option, int index,
                                                EFileKind kind, bool exactNumbers)
{
    return WriteConfigurationText(path, path, option, index, kind, exactNumbers);
}

SConfigurationFileStatus SaveConfigurationFile(const std::string& path, const SOption& option, int index)
{
    CheckIndex(option, index);
    const std::string& own = option.m_general[static_cast<size_t>(index)].m_sourceFile;
    // A configuration read from a simulation file has no text of its own.
    return WriteConfigurationText(path, NamesConfigurationFile(own) ? own : std::string(), option, index,
                                  EFileKind::Document, false);
}

namespace {

// Configuration i of option written into ini as a configuration file holds
// it; false when a handle could not write it.
bool WriteInto(CIniFile& ini, const SOption& option, size_t i)
{
    const bool failed = WriteSectionsInto(ini, ini.FileName(), option, i).m_error;
    ini.DiscardChanges();
    return !failed;
}

// Configuration i's read warnings whose setting is written alike in both.
void KeepWarningsOfSettingsKept(OptionsGeneral& general, const SOption& options, const SOption& before, size_t i)
{
    // Never saved: a file of no name is only held in memory.
    CIniFile now("");
    CIniFile then("");
    if (!WriteInto(now, options, i) || !WriteInto(then, before, i)) {
        general.m_readWarnings.clear();
        return;
    }
    std::erase_if(general.m_readWarnings, [&](const SReadWarning& w) {
        return now.FindValue(w.section, w.key) != then.FindValue(w.section, w.key);
    });
}

}  // namespace

void ForgetReadWarningsOfChangedSettings(SOption& options, const SOption& before)
{
    for (size_t i = 0; i < options.m_general.size() && i < static_cast<size_t>(std::max(options.m_count, 0)); ++i) {
        OptionsGeneral& general = options.m_general[i];
        if (general.m_readWarnings.empty())
            continue;
        if (i >= static_cast<size_t>(std::max(before.m_count, 0)) || i >= before.m_general.size())
            general.m_readWarnings.clear();
        else
            KeepWarningsOfSettingsKept(general, options, before, i);
    }
}

void ResetConfiguration(SOption& option, int index, const SApplicationDataAndOption& application)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    Handles h;
    ResetRecord(h.general, option.m_general[i]);
    option.m_general[i].m_sourceFile.clear();
    option.m_general[i].m_throughSimulationFile = false;
    option.m_general[i].m_keysNotInFile.clear();
    ResetRecord(h.simulation, option.m_simulation[i]);
    ResetRecord(h.specimen, option.m_specimen[i]);
    ResetRecord(h.xrayDetector, option.m_xrayDetector[i]);
    ResetRecord(h.advanced, option.m_advanced[i]);
    ResetRecord(h.physicsModel, option.m_physicsModel[i]);
    ResetRecord(h.resultDistribution, option.m_resultDistribution[i]);
    ResetRecord(h.resultGeneral, option.m_resultGeneral[i]);
    ResetRecord(h.resultSpecial, option.m_resultSpecial[i]);
    ResetRecord(h.resultTrajectory, option.m_resultTrajectory[i]);
    ResetRecord(h.electricField, option.m_electricField[i]);
    option.m_applicationData[i] = application;
}

namespace {

// The file's text, read once: every handle takes its sections from it. A
// file that holds none of the sections of a configuration is some other
// file, or one saved as UTF-16, whose sections the reading cannot see.
std::unique_ptr<const CIniFile> ReadConfigurationText(const std::string& path)
{
    auto ini = std::make_unique<const CIniFile>(path);
    const bool holdsOne = std::any_of(std::begin(kSections), std::end(kSections),
                                      [&](const char* s) { return ini->SectionExists(s); });
    if (holdsOne)
        return ini;
    if (const std::string utf16 = WhyUtf16(ini->Text()); !utf16.empty())
        throw CIniFileError(path + " is saved as UTF-16 (" + utf16
                            + "), which a configuration file is not: save it as UTF-8 or ANSI.");
    throw CIniFileError(path + " is not a configuration file: it holds none of the sections of one.");
}

// One reading of a configuration file's text into configuration index of
// option: the handles it goes through and the warnings it gathers.
struct SConfigurationReading {
    SOption& option;
    int index;
    const CIniFile& ini;
    const SApplicationDataAndOption& application;
    Handles h;
    std::vector<SReadWarning> read;

    SConfigurationReading(SOption& o, int i, const CIniFile& text, const SApplicationDataAndOption& folders)
        : option(o), index(i), ini(text), application(folders)
    {
    }

    size_t I() const { return static_cast<size_t>(index); }
};

// The general record: the file's keys, its name and its path.
Step ReadGeneralStep(SConfigurationReading& r)
{
    return {"", [&r] {
                OptionsGeneral& general = r.option.m_general[r.I()];
                r.h.general.ReadOptionFile(r.ini, &r.read);
                r.h.general.SetFileName(FileNamePart(r.ini.FileName()));
                r.h.general.GetOption(general);
                general.m_sourceFile = r.ini.FileName();
                general.m_throughSimulationFile = false;
            }};
}

// The folders: the application's, with the result folder of the file's
// "Path" section when it has one.
Step ReadFoldersStep(SConfigurationReading& r)
{
    return {"Path", [&r] {
                r.option.m_applicationData[r.I()] = r.application;
                r.option.m_applicationData[r.I()].ReadResultsPath(r.ini);
            }};
}

// The keys the file does not give (OptionsGeneral::m_keysNotInFile): the
// checks quote no value of them, and a save writes those the run derives as
// it derives them. (The element data the file leaves out the specimen's
// reader fills in.)
Step KeysNotInFileStep(SConfigurationReading& r)
{
    return {"OptionSpecimen", [&r] {
                std::vector<SSettingKey> absent;
                COptionSimulationHandle::Table().NoteKeysNotIn(r.ini, absent);
                COptionSpecimenHandle::NoteKeysNotIn(r.ini, r.option.m_specimen[r.I()], absent);
                COptionPhysicsModelHandle::Table().NoteKeysNotIn(r.ini, absent);
                std::sort(absent.begin(), absent.end());
                r.option.m_general[r.I()].m_keysNotInFile = std::move(absent);
            }};
}

// The fields taken together, once each lies in its own range; then the
// switches whose text does not read as written.
Step CheckTogetherStep(SConfigurationReading& r)
{
    return {"", [&r] {
                if (const SOutsideRunBounds outside = FindOutsideRunBounds(r.option, r.index))
                    throw COptionFileError(r.ini.FileName(), outside.m_section, outside.m_key, outside.m_problem);
                WarnSwitchesReadOtherwise(r.ini, r.read);
            }};
}

// The number that follows prefix in name (any letter case), as the
// configuration writes it ("Region_12", "Z_3"); 0 where none does.
std::size_t NumberAfter(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() || !CNameHash::SameName(name.substr(0, prefix.size()), prefix)
        || name[prefix.size()] == '0')
        return 0;
    std::size_t number = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9' || number > 1'000'000)
            return 0;
        number = 10 * number + static_cast<std::size_t>(c - '0');
    }
    return number;
}

// Whether configuration i writes key into section, each such key once
// (SaveConfigurationFile): as a copy of it cut to its first region and
// element writes them, so that the size of the specimen costs nothing, a
// region's section as region 1's and its element keys up to its count.
class CKeysWritten
{
public:
    CKeysWritten(const SOption& option, std::size_t i) : m_specimen(option.m_specimen[i])
    {
        SOptionSpecimen cut = m_specimen;
        cut.Region.resize(1);
        cut.NbRegion = 1;
        cut.Region[0].Element.resize(1);
        cut.Region[0].NbElement = 1;
        WriteSectionsInto(m_written, "", option, i, {}, &cut);
        m_written.DiscardChanges();
    }

    bool operator()(std::string_view section, std::string_view key) const
    {
        const std::size_t region = NumberAfter(section, "Region_");
        if (region == 0 || region > m_specimen.Region.size())
            return m_written.ValueExists(section, key);
        const std::string first = COptionSpecimenHandle::RegionSection(0);
        const std::size_t underscore = key.rfind('_');
        const std::size_t element =
            underscore == std::string_view::npos ? 0 : NumberAfter(key, key.substr(0, underscore + 1));
        if (element == 0)
            return m_written.ValueExists(first, key);
        return element <= m_specimen.Region[region - 1].Element.size()
               && m_written.ValueExists(first, std::string(key.substr(0, underscore + 1)) + "1");
    }

private:
    const SOptionSpecimen& m_specimen;
    CIniFile m_written{""};
};

// The keys the file gives again (KeysGivenAgainWarnings), of those that
// the configuration writes, each of which a save writes once, and the
// result folder of a "Path" section, which a save keeps as written. Their
// warnings come first.
Step KeysGivenAgainStep(SConfigurationReading& r)
{
    return {"", [&r] {
                const std::vector<CIniFile::SKeyGivenAgain> keys = r.ini.KeysGivenAgain();
                if (keys.empty())
                    return;
                const CKeysWritten written(r.option, r.I());
                const auto read = [&](std::string_view section, std::string_view key) {
                    return written(section, key) || r.application.ReadsResultsPath(section, key);
                };
                std::vector<SReadWarning> warnings =
                    KeysGivenAgainWarnings(keys, r.ini.KeyLinesAgainLeftOut(), read);
                r.read.insert(r.read.begin(), std::make_move_iterator(warnings.begin()),
                              std::make_move_iterator(warnings.end()));
            }};
}

// The steps of a reading in the file's order of sections. The warnings of
// the values read otherwise than written: the numbers as they are read, the
// switches once all is read.
std::vector<Step> ReadSteps(SConfigurationReading& r)
{
    Handles& h = r.h;
    const size_t i = r.I();
    SOption& o = r.option;
    return {
        ReadGeneralStep(r),
        ReadStep("OptionSimulation", h.simulation, o.m_simulation[i], r.ini, &r.read),
        ReadStep("OptionSpecimen", h.specimen, o.m_specimen[i], r.ini, &r.read),
        KeysNotInFileStep(r),
        ReadStep("XRayDetector", h.xrayDetector, o.m_xrayDetector[i], r.ini, &r.read),
        ReadStep("OptionAdvanced", h.advanced, o.m_advanced[i], r.ini, &r.read),
        ReadStep("PhysicsModel", h.physicsModel, o.m_physicsModel[i], r.ini, &r.read),
        ReadStep("ResultDistribution", h.resultDistribution, o.m_resultDistribution[i], r.ini, &r.read),
        ReadStep("OptionResultGeneral", h.resultGeneral, o.m_resultGeneral[i], r.ini, &r.read),
        ReadStep("", h.resultSpecial, o.m_resultSpecial[i], r.ini, &r.read),
        ReadStep("OptionResultTrajectory", h.resultTrajectory, o.m_resultTrajectory[i], r.ini, &r.read),
        ReadStep("ElectricField", h.electricField, o.m_electricField[i], r.ini, &r.read),
        ReadFoldersStep(r),
        CheckTogetherStep(r),
        KeysGivenAgainStep(r),
    };
}

}  // namespace

SConfigurationFileStatus ReadConfigurationFile(const std::string& path, SOption& option, int index,
                                               const SApplicationDataAndOption& application, CWarningSink* warnings)
{
    CheckIndex(option, index);
    std::unique_ptr<const CIniFile> ini;
    SConfigurationFileStatus status = RunSteps(path, {{"", [&] { ini = ReadConfigurationText(path); }}});
    if (!status.m_error) {
        SConfigurationReading reading(option, index, *ini, application);
        status = RunSteps(path, ReadSteps(reading));
        if (!status.m_error) {
            KeepReadWarnings(option, index, std::move(reading.read), warnings);
            return status;
        }
        status.m_message = WithReadOtherwise(status.m_message, reading.read, status.m_section, status.m_key);
    }
    ResetConfiguration(option, index, application);
    return status;
}

SConfigurationFileStatus LoadDefaultConfigurationFile(const std::string& path, SOption& option,
                                                      const SApplicationDataAndOption& application,
                                                      CWarningSink* warnings)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return ReadConfigurationFile(path, option, 0, application, warnings);
    ResetConfiguration(option, 0, application);
    return WriteConfigurationFile(path, option, 0);
}
