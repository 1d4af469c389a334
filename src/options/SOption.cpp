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

// A value outside the range a file may hold: into the findings of the
// configuration, or, without them, thrown.
void Found(std::vector<SOptionHalfFinding>* findings, std::size_t i, CFileFormatError&& error)
{
    if (findings == nullptr)
        throw std::move(error);
    findings->push_back({static_cast<int>(i), std::move(error)});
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
        Found(findings, i, CFileFormatError(table.Section(), line, table.DescribeOutside(*field, record)));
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
        Found(findings, i,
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
std::istream& ReadOptionHalf(std::istream& is, SOption& option, std::vector<SOptionHalfFinding>* outside)
{
    CTextStreamReader in(is, "Options", CTextStreamReader::ELayout::Nested);
    const std::int32_t count = in.ReadCount("configuration count", kMaxConfigurations);

    SOption read;
    read.m_count = count;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        ReadRecord(is, option.m_general, read.m_general, i);
        ReadCheckedRecord<COptionSimulationHandle>(is, option.m_simulation, read.m_simulation, i, outside);
        ReadCheckedSpecimen(is, option.m_specimen, read.m_specimen, i, outside);
        ReadCheckedRecord<COptionXRayDetectorHandle>(is, option.m_xrayDetector, read.m_xrayDetector, i, outside);
        ReadCheckedRecord<COptionAdvancedHandle>(is, option.m_advanced, read.m_advanced, i, outside);
        ReadCheckedRecord<COptionPhysicsModelHandle>(is, option.m_physicsModel, read.m_physicsModel, i, outside);
        ReadCheckedRecord<COptionResultDistributionHandle>(is, option.m_resultDistribution,
                                                           read.m_resultDistribution, i, outside);
        ReadCheckedRecord<COptionResultGeneralHandle>(is, option.m_resultGeneral, read.m_resultGeneral, i, outside);
        ReadRecord(is, option.m_resultSpecial, read.m_resultSpecial, i);
        ReadCheckedRecord<COptionResultTrajectoryHandle>(is, option.m_resultTrajectory, read.m_resultTrajectory, i,
                                                         outside);
        ReadCheckedRecord<COptionElectricFieldHandle>(is, option.m_electricField, read.m_electricField, i, outside);
        // The folder record starts with text lines: the empty line that
        // closes the electric-field record comes first.
        CTextStreamReader(is, "ElectricField").ExpectEmptyLine();
        ReadRecord(is, option.m_applicationData, read.m_applicationData, i);
    }
    option = std::move(read);
    return is;
}
