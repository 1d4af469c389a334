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

// Reads the record and checks every value against the range a file may
// hold, as a configuration file is checked; a value that the six-digit
// writing carried past a limit is read as that limit.
template <typename Handle, typename Record>
void ReadCheckedRecord(std::istream& is, const std::vector<Record>& existing, std::vector<Record>& fresh,
                       std::size_t i)
{
    Record& record = NextEntry(existing, fresh, i);
    is >> record;
    const auto& table = Handle::Table();
    table.ReadAsLimits(record, kSimulationFileDigits);
    if (const auto* field = table.FirstOutOfFileLimits(record))
        throw CFileFormatError(table.Section(), CTextStreamReader::LinesRead(is),
                               table.DescribeOutside(*field, record, false));
}

// The specimen read and checked in the same way, table by table.
void ReadCheckedSpecimen(std::istream& is, const std::vector<SOptionSpecimen>& existing,
                         std::vector<SOptionSpecimen>& fresh, std::size_t i)
{
    SOptionSpecimen& specimen = NextEntry(existing, fresh, i);
    is >> specimen;
    COptionSpecimenHandle::ReadAsLimits(specimen, kSimulationFileDigits);
    if (const auto outside = COptionSpecimenHandle::FindOutsideFileLimits(specimen))
        throw CFileFormatError(COptionSpecimenHandle::Table().Section(), CTextStreamReader::LinesRead(is),
                               (outside.region < 0 ? "" : outside.section + ", ") + outside.description);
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

// Reads into new lists and replaces the options only when every record has
// been read, so a damaged file leaves them as they were.
std::istream& operator>>(std::istream& is, SOption& option)
{
    CTextStreamReader in(is, "Options");
    const std::int32_t count = in.ReadCount("configuration count", kMaxConfigurations);

    SOption read;
    read.m_count = count;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        ReadRecord(is, option.m_general, read.m_general, i);
        ReadCheckedRecord<COptionSimulationHandle>(is, option.m_simulation, read.m_simulation, i);
        ReadCheckedSpecimen(is, option.m_specimen, read.m_specimen, i);
        ReadCheckedRecord<COptionXRayDetectorHandle>(is, option.m_xrayDetector, read.m_xrayDetector, i);
        ReadCheckedRecord<COptionAdvancedHandle>(is, option.m_advanced, read.m_advanced, i);
        ReadCheckedRecord<COptionPhysicsModelHandle>(is, option.m_physicsModel, read.m_physicsModel, i);
        ReadCheckedRecord<COptionResultDistributionHandle>(is, option.m_resultDistribution,
                                                           read.m_resultDistribution, i);
        ReadCheckedRecord<COptionResultGeneralHandle>(is, option.m_resultGeneral, read.m_resultGeneral, i);
        ReadRecord(is, option.m_resultSpecial, read.m_resultSpecial, i);
        ReadCheckedRecord<COptionResultTrajectoryHandle>(is, option.m_resultTrajectory, read.m_resultTrajectory, i);
        ReadCheckedRecord<COptionElectricFieldHandle>(is, option.m_electricField, read.m_electricField, i);
        // The folder record starts with text lines: the empty line that
        // closes the electric-field record comes first.
        CTextStreamReader(is, "ElectricField").ExpectEmptyLine();
        ReadRecord(is, option.m_applicationData, read.m_applicationData, i);
    }
    option = std::move(read);
    return is;
}
