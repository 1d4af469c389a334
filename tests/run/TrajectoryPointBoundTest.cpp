// The points a trajectory takes at most, from the run's own physics, against
// the trajectories runs walk: copper, carbon, gold and silicon with the
// screened Rutherford and the Mott cross sections, the collisions the path
// over the mean free path gives within 5 % of the mean of the electrons that
// end inside, no trajectory above the bound; every trajectory counted at the
// cap where the walk has no bound (a minimum energy of 0, below the few eV
// where the energy loss of copper turns into a gain; the electric field; a
// Mott table the configuration's folder cannot give).

#include "run/CTrajectoryPointBound.h"

#include "RunOptions.h"

#include "data/MaxPoints.h"
#include "run/CSimulationSession.h"

#include "support/SilentRunDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct SWalked {
    double largest = 0.0;
    double meanInside = 0.0;  // of the electrons that end inside the specimen
};

SWalked Walk(CSimulationSession& session)
{
    SWalked walked;
    int inside = 0;
    for (const SResultTrajectory& t : session.Results().m_resultInteractionVolume[0].m_trajectories) {
        const double points = static_cast<double>(t.m_points.size());
        walked.largest = std::max(walked.largest, points);
        if (!t.m_points.empty() && t.m_points.back().m_indiceRegion != 0) {
            walked.meanInside += points;
            ++inside;
        }
    }
    walked.meanInside /= std::max(inside, 1);
    return walked;
}

}  // namespace

TEST(TrajectoryPointBound, BoundsTheTrajectoriesRunsWalk)
{
    struct Case {
        const char* example;
        double energy_keV;
        double minimum_eV;
        int model;  // total and partial cross sections
    };
    const Case cases[] = {
        {"cu_20keV.kvc", 20, 50, 8},     {"cu_20keV.kvc", 5, 50, 8}, {"cu_20keV.kvc", 30, 50, 8},
        {"c_30keV.kvc", 30, 50, 8},      {"au_5keV.kvc", 5, 50, 8},  {"au_5keV.kvc", 20, 50, 4},
        {"si_5to25keV.kvc", 15, 100, 0}, {"cu_20keV.kvc", 20, 0, 8},
    };
    CSilentRunDisplay display;
    for (const Case& c : cases) {
        CSimulationSession session;
        SOptionSimulation& s = LoadExampleAtOneEnergy(session, c.example, c.energy_keV, 300);
        SOption& o = session.Options();
        o.m_resultTrajectory[0].DisplayTrajectory = true;
        o.m_resultTrajectory[0].NbTrajectory = s.NbElectron;
        o.m_resultTrajectory[0].TrajectoryWhere = 0;
        o.m_physicsModel[0].MinimumElectronEnergy = c.minimum_eV;
        o.m_physicsModel[0].TypeTotalCrossSection = o.m_physicsModel[0].TypePartialCrossSection = c.model;
        const CTrajectoryPointBound bound(o, 0);
        session.StartSimulation(display);
        session.WaitForSimulation();
        const SWalked walked = Walk(session);
        const double n = bound.Collisions(s.StartEnergy);
        const std::string name = std::string(c.example) + " at " + std::to_string(c.energy_keV) + " keV";
        EXPECT_LE(walked.largest, bound.Points(s.StartEnergy)) << name;
        if (c.minimum_eV > 0.0)
            EXPECT_NEAR(walked.meanInside, n, 0.05 * n) << name;
        else
            EXPECT_EQ(bound.Points(s.StartEnergy), MaxPoints) << name;

        SOption field = o;
        field.m_electricField[0].ComputeElectricField.m_value = true;
        EXPECT_EQ(CTrajectoryPointBound(field, 0).Points(s.StartEnergy), MaxPoints) << name;
        SOption noTables = o;
        noTables.m_applicationData[0].m_tabulatedFolder = "/no/such/folder/";
        const double withoutTables = CTrajectoryPointBound(noTables, 0).Points(s.StartEnergy);
        EXPECT_EQ(withoutTables == MaxPoints, c.model != 8 || c.minimum_eV == 0.0) << name;
    }
}
