#include "run/SimulationFile.h"

#include "data/CFileFormatError.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/OptionFileLimits.h"
#include "platform/CWarningSink.h"
#include "platform/WhyNotARegularFile.h"
#include "platform/WriteWholeFile.h"
#include "run/TThreadSimulation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

SSimulationFileStatus Failure(const std::string& text) { return {true, text}; }

std::string SystemReason() { return errno != 0 ? std::string(std::strerror(errno)) : std::string("write error"); }

// What a warning of options a run does not start on ends with.
constexpr const char* kRunRefusedTail =
    " The file opens with its results; a run of these options does not start until the value is changed.";

// "configuration 2 (cu)", counted from 1, with its name when it has one.
std::string ConfigurationNamed(const SOption& options, std::size_t i)
{
    const std::string name = i < options.m_general.size() ? options.m_general[i].GetFileName() : std::string();
    return "configuration " + std::to_string(i + 1) + (name.empty() ? "" : " (" + name + ")");
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return text;
}

// A folder the program takes, as a warning names it.
std::string ProgramFolder(const std::string& folder) { return folder.empty() ? "the current folder" : folder; }

// The folder lines of a configuration read empty (a finding of kind
// FolderLinesEmpty) as the warning tells them after the configuration, with
// the program's folders that it takes in their place.
std::string EmptyFolderLinesText(const SOptionHalfFinding& finding, const SApplicationDataAndOption& program)
{
    std::vector<std::string> lines;
    std::vector<std::string> names;
    std::vector<std::string> taken;
    for (const std::size_t f : finding.folders) {
        const SApplicationDataAndOption::SFolder& folder = SApplicationDataAndOption::Folders().at(f);
        const std::string name = folder.name;
        lines.push_back(std::to_string(finding.error.Line() + static_cast<long>(f)));
        names.push_back(name.substr(0, name.rfind(" folder")));
        taken.push_back(ProgramFolder(program.*folder.member));
    }
    const bool one = finding.folders.size() == 1;
    return (one ? "line " : "lines ") + Listed(lines) + ": the " + Listed(names)
           + (one ? " folder is" : " folders are") + " empty (a folder of "
           + std::to_string(SApplicationDataAndOption::kMaxFolderLength + 1)
           + " characters or more is saved so); the configuration takes the program's" + (one ? ", " : ": ")
           + Listed(taken) + ".";
}

// A finding of the option half as the warning tells it, after the file
// and configuration: a value outside its range in its section and line, a
// line missing among the name or folder lines with what the configuration
// takes instead.
std::string FindingText(const SOptionHalfFinding& finding, const SApplicationDataAndOption& folders)
{
    const CFileFormatError& e = finding.error;
    switch (finding.kind) {
    case SOptionHalfFinding::EKind::NameLineMissing:
        return e.Detail() + ". The configuration is read without a name.";
    case SOptionHalfFinding::EKind::FolderLineMissing:
        return e.Detail() + ". No folder is taken from these lines: the configuration takes the program's, "
               + "and a run writes its results below " + ProgramFolder(folders.m_resultFolder) + ".";
    case SOptionHalfFinding::EKind::FolderLinesEmpty: return EmptyFolderLinesText(finding, folders);
    case SOptionHalfFinding::EKind::OutsideLimits: break;
    }
    return "section [" + e.Record() + "], line " + std::to_string(e.Line()) + ": " + e.Detail() + "."
           + kRunRefusedTail;
}

// What the file opens with otherwise than it holds, and what a run would
// not start on, told when the file opens: the findings of the option half,
// then, for a configuration without a value outside its range, what its
// values ask for together (FindOptionOutsideFileLimits).
void TellFindings(const std::string& path, const SOption& options, const std::vector<SOptionHalfFinding>& findings,
                  const SApplicationDataAndOption& folders, CWarningSink& warnings)
{
    const auto where = [&](int i) {
        return path + ": " + ConfigurationNamed(options, static_cast<std::size_t>(i)) + ", ";
    };
    std::vector<bool> told(static_cast<std::size_t>(options.m_count), false);
    for (const SOptionHalfFinding& finding : findings) {
        if (finding.kind == SOptionHalfFinding::EKind::OutsideLimits)
            told.at(static_cast<std::size_t>(finding.configuration)) = true;
        warnings.Add(where(finding.configuration) + FindingText(finding, folders));
    }
    for (int i = 0; i < options.m_count; ++i)
        if (!told[static_cast<std::size_t>(i)])
            if (const SOptionOutsideLimits outside = FindOptionOutsideFileLimits(options, i))
                warnings.Add(where(i) + outside.m_detail + kRunRefusedTail);
}

// The program's folders in place of those a finding says the file does not
// give: all five where a line is missing among them, those read empty.
void TakeProgramFolders(SOption& options, const SOptionHalfFinding& finding,
                        const SApplicationDataAndOption& program)
{
    SApplicationDataAndOption& own = options.m_applicationData.at(static_cast<std::size_t>(finding.configuration));
    if (finding.kind == SOptionHalfFinding::EKind::FolderLineMissing)
        own = program;
    if (finding.kind != SOptionHalfFinding::EKind::FolderLinesEmpty)
        return;
    for (const std::size_t f : finding.folders) {
        const auto member = SApplicationDataAndOption::Folders().at(f).member;
        own.*member = program.*member;
    }
}

// Reads the whole file after the checks of its name; may throw.
SSimulationFileStatus ReadWhole(const std::string& path, const std::string& prefix, SOption& options,
                                SResult& results, const SApplicationDataAndOption& folders, CWarningSink* warnings)
{
    errno = 0;
    std::ifstream is(path, std::ios::in | std::ios::binary);
    if (!is)
        return Failure(prefix + SystemReason());

    // The option reader keeps, of records that exist already, what the file
    // does not hold: start from a copy so that nothing is lost on failure.
    SOption readOptions = options;
    SResult readResults;
    std::vector<SOptionHalfFinding> findings;
    try {
        // The half and the empty line the writer puts after it.
        ReadOptionHalf(is, readOptions, &findings, 2);
        // Checked before the result half is read, which the options size.
        const std::string refused = WhySimulationOptionsRefused(readOptions);
        if (!refused.empty())
            return Failure(prefix + refused);
        ReadResults(is, readResults, readOptions);
    } catch (const CFileFormatError& e) {
        return Failure(prefix + e.what());
    }
    is >> std::ws;
    if (!is.eof())
        return Failure(prefix + "unexpected text after the results");

    for (const SOptionHalfFinding& finding : findings)
        TakeProgramFolders(readOptions, finding, folders);
    if (warnings != nullptr)
        TellFindings(path, readOptions, findings, folders, *warnings);
    options = std::move(readOptions);
    ReplaceStoredResults(results, std::move(readResults));
    return {};
}

// The options as the file holds them: a derived value of a simulation or a
// specimen that its configuration file did not give is written as the run
// derives it, not as the reader's default (DeriveValuesFilledIn of their
// handles); nothing copied where no configuration has one.
const SOption& AsWritten(const SOption& options, std::optional<SOption>& filledIn)
{
    const std::size_t count =
        std::min({options.m_general.size(), options.m_simulation.size(), options.m_specimen.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<SSettingKey>& notInFile = options.m_general[i].m_keysNotInFile;
        if (notInFile.empty())
            continue;
        if (!filledIn)
            filledIn = options;
        COptionSimulationHandle::DeriveValuesFilledIn(filledIn->m_simulation[i], notInFile);
        COptionSpecimenHandle::DeriveValuesFilledIn(filledIn->m_specimen[i], notInFile);
    }
    return filledIn ? *filledIn : options;
}

// What a save says of what the file does not hold: opening, then the first
// few of the first count configurations for which notHeld lists anything,
// "configuration 2 (b): a and b", and how many more; empty where none does.
std::string NotHeldText(const std::string& opening, const SOption& options, std::size_t count,
                        const std::function<std::vector<std::string>(std::size_t)>& notHeld)
{
    constexpr std::size_t kNamed = 5;
    std::string text;
    std::size_t named = 0, more = 0;
    for (std::size_t i = 0; i < std::min(count, static_cast<std::size_t>(std::max(options.m_count, 0))); ++i) {
        const std::vector<std::string> items = notHeld(i);
        if (items.empty())
            continue;
        if (named++ < kNamed)
            text += "; " + ConfigurationNamed(options, i) + ": " + Listed(items);
        else
            ++more;
    }
    if (text.empty())
        return {};
    if (more > 0)
        text += "; and " + std::to_string(more) + " configuration" + (more == 1 ? "" : "s") + " more";
    return opening + text + ".";
}

// What a save says of the folders the file does not hold (FileHolds).
std::string FoldersNotHeld(const std::string& path, const SOption& options)
{
    return NotHeldText(
        "The simulation file " + path + " is saved without folders that it cannot hold: it holds a folder of 1 to "
            + std::to_string(SApplicationDataAndOption::kMaxFolderLength)
            + " characters, and saves any other as an empty line, which opens as the program's own folder",
        options, options.m_applicationData.size(), [&options](std::size_t i) {
            std::vector<std::string> notHeld;
            for (const SApplicationDataAndOption::SFolder& folder : SApplicationDataAndOption::Folders()) {
                const std::string& text = options.m_applicationData[i].*folder.member;
                if (!SApplicationDataAndOption::FileHolds(text))
                    notHeld.push_back(
                        std::string(folder.name) + " ("
                        + (text.empty() ? std::string("none") : std::to_string(text.size()) + " characters") + ")");
            }
            return notHeld;
        });
}

// The texts of a specimen that a simulation file does not hold, written
// empty: "[Region_1] Symbol_2 (230 characters)".
std::vector<std::string> TextsNotHeld(const SOptionSpecimen& specimen)
{
    std::vector<std::string> found;
    const auto note = [&found](std::size_t r, const std::string& key, const std::string& text, std::size_t longest) {
        if (text.size() > longest)
            found.push_back("[Region_" + std::to_string(r + 1) + "] " + key + " (" + std::to_string(text.size())
                            + " characters)");
    };
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const SRegion& region = specimen.Region[r];
        note(r, "Label", region.Label, MaxRegionLabelLength);
        for (std::size_t m = 0; m < region.Element.size(); ++m) {
            note(r, "Symbol_" + std::to_string(m + 1), region.Element[m].Symbol, MaxElementTextLength);
            note(r, "Name_" + std::to_string(m + 1), region.Element[m].Name, MaxElementTextLength);
        }
    }
    return found;
}

// What a save says of the specimens' texts the file does not hold.
std::string SpecimenTextsNotHeld(const std::string& path, const SOption& options)
{
    return NotHeldText("The simulation file " + path + " is saved without texts that it cannot hold: it holds an "
                           + "element's symbol and name of up to " + std::to_string(MaxElementTextLength)
                           + " characters and a region's label of up to " + std::to_string(MaxRegionLabelLength)
                           + ", and saves any longer one empty",
                       options, options.m_specimen.size(),
                       [&options](std::size_t i) { return TextsNotHeld(options.m_specimen[i]); });
}

}  // namespace

std::string WhySimulationOptionsRefused(const SOption& options)
{
    if (options.m_count < 1)
        return "it holds no configuration";
    try {
        // Step counts that no run could hold would make a result tree no
        // window could hold either. The memory a run would need is not
        // counted: it is the bound of a run, and depends on the computer.
        TThreadSimulation::CountRunPointsWithin(options, 0);
    } catch (const std::length_error& e) {
        return e.what();
    }
    return {};
}

SSimulationFileStatus WriteSimulationFile(const std::string& path, const SOption& options, const SResult& results)
{
    const std::string prefix = "Unable to write the simulation file " + path + ": ";
    const std::string refused = WhySimulationOptionsRefused(options);
    if (!refused.empty())
        return Failure(prefix + "it could not be opened again: " + refused);
    const fs::path target(path);
    std::error_code error;
    if (fs::is_directory(target, error))
        return Failure(prefix + "it is a folder");
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return Failure(prefix + "the file is read-only");
    std::string reason;
    std::optional<SOption> filledIn;
    const SOption& asWritten = AsWritten(options, filledIn);
    const bool written = WriteWholeFile(
        path,
        [&](std::ostream& os) {
            os << asWritten << '\n';
            os << results << '\n';
        },
        reason);
    if (!written)
        return Failure(prefix + reason);
    const std::string folders = FoldersNotHeld(path, asWritten), texts = SpecimenTextsNotHeld(path, asWritten);
    return {false, folders + (folders.empty() || texts.empty() ? "" : " ") + texts};
}

SSimulationFileStatus ReadSimulationFile(const std::string& path, SOption& options, SResult& results,
                                         const SApplicationDataAndOption& folders, CWarningSink* warnings)
{
    const std::string prefix = "Unable to read the simulation file " + path + ": ";
    try {
        const std::string problem = WhyNotARegularFile(path);
        if (!problem.empty())
            return Failure(prefix + problem);
        return ReadWhole(path, prefix, options, results, folders, warnings);
    } catch (const std::bad_alloc&) {
        return Failure(prefix + "there is not enough memory to hold it");
    } catch (const std::exception& e) {
        return Failure(prefix + e.what());
    }
}

void ReplaceStoredResults(SResult& results, SResult&& read)
{
    results.m_count = read.m_count;
    results.m_resultInteractionVolume = std::move(read.m_resultInteractionVolume);
    results.m_resultBSE = std::move(read.m_resultBSE);
    results.m_resultAbsE = std::move(read.m_resultAbsE);
    results.m_resultELoss = std::move(read.m_resultELoss);
    results.m_resultXRay = std::move(read.m_resultXRay);
}
