#include "options/COptionAdvancedHandle.h"
#include "options/OptionFileLimits.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/RunComposition.h"
#include "options/SpecimenDepth.h"
#include "options/COptionXRayDetectorHandle.h"
#include "options/ConfigurationFile.h"
#include "run/CSimulationSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <vector>

// Every field of every record walked through the limits of what a file may
// hold: its minimum and maximum, a value just outside each, and each limit
// as the six-digit writing of the simulation file leaves it. What is within
// goes through the simulation file and starts a run; what is outside is
// refused by both, naming the key.

namespace {

// One value of one field of one record of configuration 0.
struct SCase {
    std::string key;
    double value;  // record units
    bool within;   // what a file may hold
    std::function<void(SOption&, double)> set;
    std::function<double(const SOption&)> get;
};

SOption Defaults()
{
    SOption options = MakeOptions(1);
    ResetConfiguration(options, 0, SApplicationDataAndOption{});
    return options;
}

double SixDigits(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

// A number just outside a limit at the six digits a simulation file holds
// (closer to the limit it would be read as the limit).
double NumberOutside(double limit, double direction)
{
    if (std::abs(limit) == std::numeric_limits<double>::max())
        return direction * INFINITY;
    if (limit == 0.0)
        return direction * std::numeric_limits<double>::min();
    return limit + direction * std::pow(10.0, std::floor(std::log10(std::abs(limit))) - 5);
}

// A number just outside a limit in the file's unit, where the detector's
// values are rounded to five decimals (closer, the rounding takes it in).
template <typename Field>
double FileNumberOutside(const Field& f, double limit, double direction)
{
    const double file = f.unit.toFile(limit);
    double outside = f.unit.fromFile(NumberOutside(file, direction));
    if (f.unit.toFile(outside) == file)
        outside = f.unit.fromFile(file + direction * 1e-5);
    // Past the limit at six digits in the record's unit too (90.0001 degrees
    // is 1.5708 rad, as 90 degrees is): twice as far until it is.
    while (std::isfinite(outside) && SixDigits(outside) == SixDigits(limit))
        outside = f.unit.fromFile(2.0 * f.unit.toFile(outside) - file);
    return outside;
}

// A value just outside a limit, when the field's member can hold it.
template <typename Field, typename Record>
void AddOutside(std::vector<SCase>& cases, const Field& f, double limit, double direction, const SCase& base)
{
    const double outside =
        f.form == EOptionForm::Number ? FileNumberOutside(f, limit, direction) : limit + direction;
    Record probe{};
    f.set(probe, outside);
    if (f.get(probe) != outside)
        return;  // an 8-bit code or a 32-bit count cannot hold it
    SCase c = base;
    c.value = outside;
    c.within = false;
    cases.push_back(c);
}

// The cases of every row of a table, on the record that record() finds in
// the options; resize(), when given, brings the lists to a count first.
template <typename Record, typename Find>
void AddTableCases(std::vector<SCase>& cases, const COptionTable<Record>& table, Find record,
                   const std::function<void(SOption&, const char*, double)>& resize = {})
{
    for (const auto& f : table.Fields()) {
        if (f.form == EOptionForm::Switch || f.form == EOptionForm::NumberSwitch)
            continue;
        SCase base{f.key, 0.0, true,
                   [f, record, resize](SOption& o, double v) {
                       if (resize)
                           resize(o, f.key, v);
                       f.set(record(o), v);
                   },
                   [f, record](const SOption& o) { return f.get(record(const_cast<SOption&>(o))); }};
        for (const double limit :
             {f.fileMinimum, f.fileMaximum, SixDigits(f.fileMinimum), SixDigits(f.fileMaximum)}) {
            SCase c = base;
            c.value = limit;
            cases.push_back(c);
        }
        AddOutside<decltype(f), Record>(cases, f, f.fileMinimum, -1.0, base);
        AddOutside<decltype(f), Record>(cases, f, f.fileMaximum, 1.0, base);
    }
}

template <typename Handle, typename Record>
void AddCases(std::vector<SCase>& cases, std::vector<Record> SOption::*list)
{
    AddTableCases(cases, Handle::Table(), [list](SOption& o) -> Record& { return (o.*list)[0]; });
}

// The specimen's own keys, those of its first region and of that region's
// first element; a count takes a list of its length with it.
void AddSpecimenCases(std::vector<SCase>& cases)
{
    const auto resize = [](SOption& o, const char* key, double count) {
        SOptionSpecimen& specimen = o.m_specimen[0];
        // Counts of other keys pass by here too, up to DBL_MAX: only a list's
        // own count is taken, and that within the file range of its key.
        const auto n = static_cast<std::size_t>(count > 0.0 ? std::min(count, 1e6) : 0.0);
        if (std::string(key) == "NbRegion")
            specimen.Region.resize(n, specimen.Region.at(0));
        if (std::string(key) == "NbElement")
            specimen.Region.at(0).Element.resize(n, specimen.Region.at(0).Element.at(0));
    };
    using H = COptionSpecimenHandle;
    AddTableCases(
        cases, H::Table(), [](SOption& o) -> SOptionSpecimen& { return o.m_specimen[0]; }, resize);
    AddTableCases(
        cases, H::RegionTable(), [](SOption& o) -> SRegion& { return o.m_specimen[0].Region.at(0); }, resize);
    AddTableCases(cases, H::ElementTable(),
                  [](SOption& o) -> SElement& { return o.m_specimen[0].Region.at(0).Element.at(0); });
}

std::vector<SCase> AllCases()
{
    std::vector<SCase> cases;
    AddCases<COptionSimulationHandle>(cases, &SOption::m_simulation);
    AddSpecimenCases(cases);
    AddCases<COptionXRayDetectorHandle>(cases, &SOption::m_xrayDetector);
    AddCases<COptionAdvancedHandle>(cases, &SOption::m_advanced);
    AddCases<COptionPhysicsModelHandle>(cases, &SOption::m_physicsModel);
    AddCases<COptionResultDistributionHandle>(cases, &SOption::m_resultDistribution);
    AddCases<COptionResultGeneralHandle>(cases, &SOption::m_resultGeneral);
    AddCases<COptionResultTrajectoryHandle>(cases, &SOption::m_resultTrajectory);
    AddCases<COptionElectricFieldHandle>(cases, &SOption::m_electricField);
    return cases;
}

SOption ThroughSimulationFile(const SOption& options)
{
    std::stringstream file;
    file << options;
    SOption read;
    file >> read;
    return read;
}

TEST(FieldLimitsWalk, SimulationFileAndRunStartAgreeWithWhatAFileMayHold)
{
    const std::vector<SCase> cases = AllCases();
    ASSERT_GT(cases.size(), 500u);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.value));
        SOption options = Defaults();
        c.set(options, c.value);
        CSimulationSession session;
        if (!c.within) {
            EXPECT_THROW(ThroughSimulationFile(options), CFileFormatError);
            session.Options() = options;
            try {
                session.CheckOptionLimits();
                ADD_FAILURE() << "the run starts";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("Configuration 1"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
            }
            continue;
        }
        SOption read;
        ASSERT_NO_THROW(read = ThroughSimulationFile(options));
        // A limit carried past itself by the six digits reads as the limit.
        const double written = SixDigits(c.get(options));
        const double back = c.get(read);
        EXPECT_TRUE(back == written || SixDigits(back) == written) << back;
        session.Options() = read;
        // Within a file's range, but a region of no matter (a weight or an
        // element density of 0, an atomic density beyond the doubles): the
        // run does not start, and says which key.
        const SOptionSpecimen& specimen = read.m_specimen[0];
        // Or z bounds the walk cannot take (a bottom not below 0, a top
        // below it).
        if (FindRunCompositionFault(specimen.Region[0], specimen.UserDefinedDensity)
            || FindSpecimenDepthFault(specimen)) {
            try {
                session.CheckOptionLimits();
                ADD_FAILURE() << "the run starts on a region of no matter or a box it cannot walk";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
            }
            continue;
        }
        // A value in its range may still, with the fields it goes with, ask
        // for more than a run point lays out: refused by that key.
        if (const SOutsideRunBounds outside = FindOutsideRunBounds(read, 0))
            EXPECT_THROW(session.CheckOptionLimits(), std::invalid_argument) << outside.m_key;
        else
            EXPECT_NO_THROW(session.CheckOptionLimits());
    }
}

}  // namespace
