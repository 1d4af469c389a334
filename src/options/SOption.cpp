#include "options/SOption.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionTable.h"
#include "options/COptionXRayDetectorHandle.h"
#include "platform/CIniFile.h"

#include <algorithm>
#include <optional>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// A larger count is a damaged file.
constexpr std::int32_t kMaxConfigurations = 100000;

// Writes the record and the empty line that closes it.
template <typename Record>
void WriteRecord(std::ostream& os, const Record& record)
{
    os << record;
    WriteLine(os, "");
}

// Appends to fresh the entry that configuration i reads into: the existing
// entry, so that fields the file does not hold (display names) keep their
// values, or a new one. Returns it.
template <typename Record>
Record& NextEntry(const std::vector<Record>& existing, std::vector<Record>& fresh, std::size_t i)
{
    if (i < existing.size())
        return fresh.emplace_back(existing[i]);
    return fresh.emplace_back();
}

template <typename Record>
void ReadRecord(std::istream& is, const std::vector<Record>& existing, std::vector<Record>& fresh, std::size_t i)
{
    is >> NextEntry(existing, fresh, i);
}

// The lines the writer gives a record.
template <typename Record>
std::vector<std::string> WrittenLines(const Record& record)
{
    std::ostringstream text;
    text << record;
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The line in the file of the value that change alters: the first line
// the writer writes differently for a copy of record so changed, counted
// from the record's first line, which lies as many lines before the
// stream's last item as the record has (the writer gives each value a line
// of its own).
template <typename Record, typename Change>
long LineOfValue(std::istream& is, const Record& record, Change change)
{
    Record other = record;
    change(other);
    const std::vector<std::string> lines = WrittenLines(record);
    const std::vector<std::string> changed = WrittenLines(other);
    std::size_t at = 0;
    while (at < lines.size() && at < changed.size() && lines[at] == changed[at])
        ++at;
    const long first = CTextStreamReader::LastItemLine(is) - static_cast<long>(lines.size()) + 1;
    return first + static_cast<long>(std::min(at, lines.size() - 1));
}

// Another value of the field's type than the one it holds.
template <typename Field, typename Record>
void ChangeField(const Field& f, Record& record)
{
    f.set(record, f.get(record) == 0.0 ? 1.0 : 0.0);
}

// What a run does not take as it stands: into the findings of the
// configuration, or, without them, thrown, the stream failed.
void Found(std::istream& is, std::vector<SOptionHalfFinding>* findings, std::size_t i, CFileFormatError&& error,
           SOptionHalfFinding::EKind kind = SOptionHalfFinding::EKind::OutsideLimits)
{
    if (findings != nullptr) {
        findings->push_back({static_cast<int>(i), std::move(error), kind, {}});
        return;
    }
    try {
        is.setstate(std::ios_base::failbit);
    } catch (...) {
        // The stream's own exception gives way to the more precise one below.
    }
    throw std::move(error);
}

// Lines of text that end a record (the name, the five folders: `what`, of
// `lines` lines, the last of them read empty or not) have no header after
// them to tell where they end: with one of them missing, the empty line
// that closes the record reads as the last, and each line after the
// missing one as the one before it. The writer closes them with `closing`
// empty lines, which are read here; where the last line read is empty and
// fewer follow it, a line is missing among those lines and empty lines.
std::optional<CFileFormatError> LineMissingFromText(std::istream& is, const char* record, const std::string& what,
                                                    long lines, bool lastEmpty, int closing)
{
    const long last = CTextStreamReader::LastItemLine(is);
    CTextStreamReader in(is, record);
    int taken = 0;
    while (taken < closing && in.TakeEmptyLine())
        ++taken;
    if (taken == closing || !lastEmpty)
        return std::nullopt;
    const long first = last - lines + 1;
    return CFileFormatError(
        record, first,
        "a line is missing among lines " + std::to_string(first) + " to " + std::to_string(last + closing)
            + ", where " + what + " and the " + (closing == 1 ? "empty line" : "two empty lines") + " after "
            + (lines == 1 ? "it" : "them") + " belong: line " + std::to_string(last) + " is empty, and "
            + (taken == 0 ? "no empty line follows it" : "only one empty line follows it"));
}

// The configuration's name, read empty where a line is missing.
void ReadName(std::istream& is, const std::vector<OptionsGeneral>& existing, std::vector<OptionsGeneral>& fresh,
              std::size_t i, std::vector<SOptionHalfFinding>* findings)
{
    OptionsGeneral& general = NextEntry(existing, fresh, i);
    is >> general;
    if (auto missing = LineMissingFromText(is, "General", "the name", 1, general.FileName.empty(), 1))
        Found(is, findings, i, std::move(*missing), SOptionHalfFinding::EKind::NameLineMissing);
}

// The configuration's folders, closed by `closing` empty lines, left empty
// where a line is missing: none of them could be told from another. A
// folder line read empty otherwise is found as such, given findings.
void ReadFolders(std::istream& is, const std::vector<SApplicationDataAndOption>& existing,
                 std::vector<SApplicationDataAndOption>& fresh, std::size_t i, int closing,
                 std::vector<SOptionHalfFinding>* findings)
{
    SApplicationDataAndOption& folders = NextEntry(existing, fresh, i);
    is >> folders;
    const auto& fields = SApplicationDataAndOption::Folders();
    const long first = CTextStreamReader::LastItemLine(is) - static_cast<long>(fields.size()) + 1;
    if (auto missing =
            LineMissingFromText(is, "Folders", "the five folders", 5, folders.m_helpFolder.empty(), closing)) {
        folders.ClearPaths();
        Found(is, findings, i, std::move(*missing), SOptionHalfFinding::EKind::FolderLineMissing);
        return;
    }
    std::vector<std::size_t> empty;
    for (std::size_t f = 0; f < fields.size(); ++f)
        if ((folders.*fields[f].member).empty())
            empty.push_back(f);
    if (findings != nullptr && !empty.empty())
        findings->push_back({static_cast<int>(i), CFileFormatError("Folders", first, "folder lines read empty"),
                             SOptionHalfFinding::EKind::FolderLinesEmpty, std::move(empty)});
}

// Reads the record and checks every value against the range a file may
// hold, as a configuration file is checked, in its units; a value that the
// six-digit writing carried past a limit is read as that limit.
template <typename Handle, typename Record>
void ReadCheckedRecord(std::istream& is, const std::vector<Record>& existing, std::vector<Record>& fresh,
                       std::size_t i, std::vector<SOptionHalfFinding>* findings)
{
    Record& record = NextEntry(existing, fresh, i);
    is >> record;
    const auto& table = Handle::Table();
    table.ReadAsLimits(record, kSimulationFileDigits);
    if (const auto* field = table.FirstOutOfFileLimits(record)) {
        const long line = LineOfValue(is, record, [field](Record& r) { ChangeField(*field, r); });
        Found(is, findings, i, CFileFormatError(table.Section(), line, table.DescribeOutside(*field, record)));
    }
}

// The specimen's value that FindOutsideFileLimits names, changed.
void ChangeSpecimenValue(const COptionSpecimenHandle::SOutsideFileLimits& outside, SOptionSpecimen& specimen)
{
    using H = COptionSpecimenHandle;
    if (outside.region < 0)
        return ChangeField(*H::Table().Find(outside.row), specimen);
    SRegion& region = specimen.Region.at(static_cast<std::size_t>(outside.region));
    if (outside.element < 0)
        return ChangeField(*H::RegionTable().Find(outside.row), region);
    ChangeField(*H::ElementTable().Find(outside.row), region.Element.at(static_cast<std::size_t>(outside.element)));
}

// The specimen read and checked in the same way, table by table.
void ReadCheckedSpecimen(std::istream& is, const std::vector<SOptionSpecimen>& existing,
                         std::vector<SOptionSpecimen>& fresh, std::size_t i,
                         std::vector<SOptionHalfFinding>* findings)
{
    SOptionSpecimen& specimen = NextEntry(existing, fresh, i);
    is >> specimen;
    COptionSpecimenHandle::ReadAsLimits(specimen, kSimulationFileDigits);
    if (const auto outside = COptionSpecimenHandle::FindOutsideFileLimits(specimen)) {
        const long line = LineOfValue(is, specimen, [&](SOptionSpecimen& s) { ChangeSpecimenValue(outside, s); });
        Found(is, findings, i,
              CFileFormatError(COptionSpecimenHandle::Table().Section(), line,
                               (outside.region < 0 ? "" : outside.section + ", ") + outside.description));
    }
}

}  // namespace

SOption MakeOptions(int count)
{
    SOption o;
    o.m_count = std::max(count, 0);
    const std::size_t n = static_cast<std::size_t>(o.m_count);
    o.m_general.resize(n);
    o.m_simulation.resize(n);
    o.m_specimen.resize(n);
    o.m_xrayDetector.resize(n);
    o.m_advanced.resize(n);
    o.m_physicsModel.resize(n);
    o.m_resultDistribution.resize(n);
    o.m_resultGeneral.resize(n);
    o.m_resultSpecial.resize(n);
    o.m_resultTrajectory.resize(n);
    o.m_electricField.resize(n);
    o.m_applicationData.resize(n);
    return o;
}

// Writes as many configurations as every list holds, so the count written
// always matches the records that follow.
std::ostream& operator<<(std::ostream& os, const SOption& o)
{
    const std::size_t count = std::min({
        static_cast<std::size_t>(std::max(o.m_count, 0)),
        o.m_general.size(),
        o.m_simulation.size(),
        o.m_specimen.size(),
        o.m_xrayDetector.size(),
        o.m_advanced.size(),
        o.m_physicsModel.size(),
        o.m_resultDistribution.size(),
        o.m_resultGeneral.size(),
        o.m_resultSpecial.size(),
        o.m_resultTrajectory.size(),
        o.m_electricField.size(),
        o.m_applicationData.size(),
    });
    WriteInt32(os, static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        WriteRecord(os, o.m_general[i]);
        WriteRecord(os, o.m_simulation[i]);
        WriteRecord(os, o.m_specimen[i]);
        WriteRecord(os, o.m_xrayDetector[i]);
        WriteRecord(os, o.m_advanced[i]);
        WriteRecord(os, o.m_physicsModel[i]);
        WriteRecord(os, o.m_resultDistribution[i]);
        WriteRecord(os, o.m_resultGeneral[i]);
        WriteRecord(os, o.m_resultSpecial[i]);
        WriteRecord(os, o.m_resultTrajectory[i]);
        WriteRecord(os, o.m_electricField[i]);
        WriteRecord(os, o.m_applicationData[i]);
    }
    return os;
}

std::istream& operator>>(std::istream& is, SOption& option) { return ReadOptionHalf(is, option, nullptr); }

// Reads into new lists and replaces the options only when every record has
// been read, so a damaged file leaves them as they were.
std::istream& ReadOptionHalf(std::istream& is, SOption& option, std::vector<SOptionHalfFinding>* findings,
                             int emptyLinesAfter)
{
    CTextStreamReader in(is, "Options", CTextStreamReader::ELayout::Nested);
    const std::int32_t count = in.ReadCount("configuration count", kMaxConfigurations);

    SOption read;
    read.m_count = count;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        ReadName(is, option.m_general, read.m_general, i, findings);
        ReadCheckedRecord<COptionSimulationHandle>(is, option.m_simulation, read.m_simulation, i, findings);
        ReadCheckedSpecimen(is, option.m_specimen, read.m_specimen, i, findings);
        ReadCheckedRecord<COptionXRayDetectorHandle>(is, option.m_xrayDetector, read.m_xrayDetector, i, findings);
        ReadCheckedRecord<COptionAdvancedHandle>(is, option.m_advanced, read.m_advanced, i, findings);
        ReadCheckedRecord<COptionPhysicsModelHandle>(is, option.m_physicsModel, read.m_physicsModel, i, findings);
        ReadCheckedRecord<COptionResultDistributionHandle>(is, option.m_resultDistribution,
                                                           read.m_resultDistribution, i, findings);
        ReadCheckedRecord<COptionResultGeneralHandle>(is, option.m_resultGeneral, read.m_resultGeneral, i, findings);
        ReadRecord(is, option.m_resultSpecial, read.m_resultSpecial, i);
        ReadCheckedRecord<COptionResultTrajectoryHandle>(is, option.m_resultTrajectory, read.m_resultTrajectory, i,
                                                         findings);
        ReadCheckedRecord<COptionElectricFieldHandle>(is, option.m_electricField, read.m_electricField, i, findings);
        // The folder record starts with text lines: the empty line that
        // closes the electric-field record comes first.
        CTextStreamReader(is, "ElectricField").ExpectEmptyLine();
        const bool last = i + 1 == static_cast<std::size_t>(count);
        ReadFolders(is, option.m_applicationData, read.m_applicationData, i, last ? emptyLinesAfter : 1, findings);
    }
    option = std::move(read);
    return is;
}
