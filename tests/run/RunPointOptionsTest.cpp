#include "RunOptions.h"

#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/OptionConsistency.h"
#include "platform/CWarningSink.h"
#include "results/CResultGeneralHandle.h"
#include "run/CRunPointResults.h"
#include "support/TemporaryFolder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// The options a run point takes, which its Option.kvc keeps: every derived
// value as the run derives it (the detector angle from TOA, the depth of the
// field from its type at the run point's energy) and the series collapsed to
// the run point's own energy and beam position, so that the file, run again,
// runs that run point and warns of nothing.

namespace {

double Radians(double degrees) { return degrees * M_PI / 180.0; }

// Every number of a table's record read back as it was written, to the bit.
template <typename Record>
void ExpectSameNumbers(const COptionTable<Record>& table, const Record& written, const Record& read)
{
    for (const auto& f : table.Fields())
        EXPECT_EQ(f.get(read), f.get(written)) << f.key;
}

void ExpectSameNumbers(const SOption& written, const SOption& read)
{
    ExpectSameNumbers(COptionSimulationHandle::Table(), written.m_simulation[0], read.m_simulation[0]);
    ExpectSameNumbers(COptionPhysicsModelHandle::Table(), written.m_physicsModel[0], read.m_physicsModel[0]);
    ExpectSameNumbers(COptionAdvancedHandle::Table(), written.m_advanced[0], read.m_advanced[0]);
    const SOptionSpecimen& a = written.m_specimen[0];
    const SOptionSpecimen& b = read.m_specimen[0];
    ExpectSameNumbers(COptionSpecimenHandle::Table(), a, b);
    ASSERT_EQ(a.Region.size(), b.Region.size());
    for (std::size_t r = 0; r < a.Region.size(); ++r) {
        ExpectSameNumbers(COptionSpecimenHandle::RegionTable(), a.Region[r], b.Region[r]);
        ASSERT_EQ(a.Region[r].Element.size(), b.Region[r].Element.size());
        for (std::size_t m = 0; m < a.Region[r].Element.size(); ++m)
            ExpectSameNumbers(COptionSpecimenHandle::ElementTable(), a.Region[r].Element[m], b.Region[r].Element[m]);
    }
}

// The edits of the options before the run, each a case.
const struct SEdit {
    const char* name;
    std::function<void(SOption&)> edit;
} kEdits[] = {
    {"as the program writes it", [](SOption&) {}},
    {"theta beside TOA", [](SOption& o) { o.m_simulation[0].TOA = Radians(40); }},
    {"TOA 120 with theta 0",
     [](SOption& o) {
         o.m_simulation[0].TOA = Radians(120);
         o.m_simulation[0].AngleThetaDetector = 0.0;
     }},
    {"single values beside the series",
     [](SOption& o) {
         o.m_simulation[0].IncidentEnergy = 10000;
         o.m_simulation[0].PosXInit = 500;
         o.m_simulation[0].PosYInit = -3;
     }},
    {"Bethe depth left at 1000 nm",
     [](SOption& o) {
         o.m_electricField[0].ComputeElectricField.m_value = true;
         o.m_electricField[0].EFieldZMaxType = 1;
     }},
    // 10000 + 33.300000000000004 eV: no 15-digit keV text reads back
    // to it.
    {"energies 0.0333 keV apart",
     [](SOption& o) {
         SOptionSimulation& s = o.m_simulation[0];
         s.StartEnergy = 10000;
         s.StepEnergy = 0.0333 * 1000.0;
         s.EndEnergy = 10033.3;
     }},
    {"Kanaya-Okayama depth",
     [](SOption& o) {
         o.m_electricField[0].ComputeElectricField.m_value = true;
         o.m_electricField[0].EFieldZMaxType = 2;
     }},
};

class RunPointOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders.m_applicationFolder = m_temporary.Folder();
        m_folders.m_resultFolder = m_temporary.Folder();
        m_folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    }

    TemporaryFolder m_temporary{"korvalis_run_point_options"};
    SApplicationDataAndOption m_folders;
};

TEST_F(RunPointOptions, EachRunPointsOptionFileRunsThatRunPointAsTheRunDerivedIt)
{
    for (const SEdit& c : kEdits) {
        SCOPED_TRACE(c.name);
        SOption options = CopperRunOptions(1, 1, m_folders);
        // Two energies by two X positions.
        SOptionSimulation& s = options.m_simulation[0];
        s.MultiEnergy = s.MultiPosXInit = true;
        s.StartEnergy = 15000;
        s.EndEnergy = 20000;
        s.StepEnergy = 5000;
        s.NbStepEnergy = 2;
        s.StartPosXInit = -100;
        s.EndPosXInit = 100;
        s.StepPosXInit = 200;
        s.NbStepPosXInit = 2;
        c.edit(options);
        SResult results = SizedResults(options);
        for (int run = 0; run < 4; ++run) {
            const SRunPoint point = TThreadSimulation::MakeRunPoint(options, 0, run);
            const CRunPointResults runPoint(options, point, -1, results, m_folders.m_tabulatedFolder);
            const SOption& taken = runPoint.Options();
            const SOptionSimulation& t = taken.m_simulation[0];
            EXPECT_EQ(t.AngleThetaDetector, COptionSimulationHandle::AngleThetaDetectorOfTOA(s.TOA));
            const SOptionElectricField& field = options.m_electricField[0];
            if (field.ComputeElectricField.m_value) {
                EXPECT_EQ(taken.m_electricField[0].EFieldZMax.m_value,
                          COptionElectricFieldHandle::FieldDepth_nm(field.EFieldZMaxType, field.EFieldZMax.m_value,
                                                                    options.m_specimen[0].Region[0],
                                                                    point.m_incidentEnergy_eV));
            }

            // Its option file, read again: that run point alone, every
            // number to the bit, no warning.
            const std::string path = m_temporary.Folder() + "Option.kvc";
            CResultGeneralHandle::WriteOptionFile(path, taken, 0);
            SOption again = SizedOptions(1);
            ASSERT_FALSE(ReadConfigurationFile(path, again, 0, m_folders).m_error);
            ExpectSameNumbers(taken, again);
            ASSERT_EQ(TThreadSimulation::CountRunPoints(again, 0), 1);
            const SRunPoint rerun = TThreadSimulation::MakeRunPoint(again, 0, 0);
            EXPECT_EQ(rerun.m_incidentEnergy_eV, point.m_incidentEnergy_eV);
            EXPECT_EQ(rerun.m_x_nm, point.m_x_nm);
            EXPECT_EQ(rerun.m_y_nm, point.m_y_nm);
            CWarningSink warnings;
            CheckConfiguration(again, 0, warnings);
            EXPECT_TRUE(warnings.Empty()) << "run point " << run << ": " << warnings.Messages().front();
        }
    }
}

}  // namespace
