// The memory bound of a run: the estimate of a run point is a finite upper
// bound of what it holds, for any options, from the values the run takes.

#include "HeapPeak.h"
#include "RunOptions.h"
#include "platform/PhysicalMemory.h"
#include "run/RunPointMemory.h"

#include "support/SilentRunDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t GB = 1000000000;

// The copper sample with every distribution, X-rays and 200 kept trajectories.
SOption Everything()
{
    SOption o = CopperRunOptions(1, 1000, SApplicationDataAndOption());
    SOptionSimulation& s = o.m_simulation[0];
    s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = true;
    o.m_electricField[0].ComputeElectricField.m_value = true;
    return o;
}

// The refusal of CountRunPointsWithin, empty when the options are taken.
std::string Refusal(const SOption& options, std::uint64_t memoryBytes)
{
    try {
        TThreadSimulation::CountRunPointsWithin(options, memoryBytes, "the memory given");
    } catch (const std::length_error& error) {
        return error.what();
    }
    return {};
}

}  // namespace

namespace {

using SetField = std::function<void(SOption&, double)>;

// Every field the estimate reads, each set from a double as a file could give it.
std::vector<std::pair<const char*, SetField>> EstimatedFields()
{
    // An integer field holds the nearest value it can; not a number, 0.
    auto asInt = [](double v) {
        return std::isnan(v) ? 0 : static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    };
    auto count = [asInt](std::int32_t SOptionResultDistribution::*field) {
        return SetField([asInt, field](SOption& o, double v) { o.m_resultDistribution[0].*field = asInt(v); });
    };
    return {
        {"StartEnergy", [](SOption& o, double v) { o.m_simulation[0].StartEnergy = v; }},
        {"StepEnergy", [](SOption& o, double v) { o.m_simulation[0].StepEnergy = v; }},
        {"NbStepEnergy", [asInt](SOption& o, double v) { o.m_simulation[0].NbStepEnergy = asInt(v); }},
        {"MinimumElectronEnergy", [](SOption& o, double v) { o.m_physicsModel[0].MinimumElectronEnergy = v; }},
        {"NbElectron", [asInt](SOption& o, double v) { o.m_simulation[0].NbElectron = asInt(v); }},
        {"NbTrajectory", [asInt](SOption& o, double v) { o.m_resultTrajectory[0].NbTrajectory = asInt(v); }},
        {"NbChannel", [asInt](SOption& o, double v) { o.m_xrayDetector[0].NbChannel = asInt(v); }},
        {"TypeeVChannel",
         [](SOption& o, double v) {
             o.m_xrayDetector[0].TypeeVChannel = static_cast<std::int8_t>(std::isfinite(v) ? std::fmod(v, 128) : 0);
         }},
        {"NbWindow", [asInt](SOption& o, double v) { o.m_advanced[0].NbWindow.m_value = asInt(v); }},
        {"NbFilm", [asInt](SOption& o, double v) { o.m_advanced[0].NbFilm.m_value = asInt(v); }},
        {"NbBSEDepth", count(&SOptionResultDistribution::NbBSEDepth)},
        {"NbBSERadial", count(&SOptionResultDistribution::NbBSERadial)},
        {"NbBSESpatial", count(&SOptionResultDistribution::NbBSESpatial)},
        {"NbBSELateral", count(&SOptionResultDistribution::NbBSELateral)},
        {"NbBSEEnergy", count(&SOptionResultDistribution::NbBSEEnergy)},
        {"NbBSEAngular", count(&SOptionResultDistribution::NbBSEAngular)},
        {"NbEnergyLossDepth", count(&SOptionResultDistribution::NbEnergyLossDepth)},
        {"NbEnergyLossRadial", count(&SOptionResultDistribution::NbEnergyLossRadial)},
        {"NbEnergyLossSpatial", count(&SOptionResultDistribution::NbEnergyLossSpatial)},
        {"NbElectronDepth", count(&SOptionResultDistribution::NbElectronDepth)},
        {"NbElectronRadial", count(&SOptionResultDistribution::NbElectronRadial)},
        {"NbElectronSpatial", count(&SOptionResultDistribution::NbElectronSpatial)},
        {"NbElectronLateral", count(&SOptionResultDistribution::NbElectronLateral)},
    };
}

}  // namespace

// Every field the estimate reads, at the extremes a hand-edited file or a
// program can give: the estimate is a finite number, and the bound either
// takes the run or refuses it with a figure that is a number of GB.
TEST(RunPointMemory, AnEstimateIsFiniteForExtremeValuesOfEveryFieldItReads)
{
    const auto fields = EstimatedFields();
    const double values[] = {-INFINITY, -DBL_MAX, -2147483648.0, -1.0,  -0.0,    0.0,      DBL_MIN,     1.0, 3.0,
                             46341.0,   5e7 + 1,  2147483647.0,  1e305, DBL_MAX, INFINITY, std::nan("")};
    // Switched off and on: the estimate reads each field in both.
    SOption off = Everything();
    off.m_simulation[0].XRayCompute = false;
    off.m_resultTrajectory[0].DisplayTrajectory = false;
    for (const SOption& base : {Everything(), off}) {
        for (const auto& [name, set] : fields) {
            for (const double value : values) {
                SOption options = base;
                set(options, value);
                const CRunPointMemory memory(options, 0);
                const SOptionSimulation& s = options.m_simulation[0];
                for (const double energy_eV :
                     {s.StartEnergy, TThreadSimulation::RunPointEnergy_eV(s, std::max(s.NbStepEnergy, 1) - 1)}) {
                    const SRunPointBytes bytes = memory.Estimate(energy_eV);
                    EXPECT_TRUE(std::isfinite(bytes.m_kept) && bytes.m_keptBesideTrajectories > 0.0
                                && bytes.m_keptBesideTrajectories <= bytes.m_kept && bytes.m_kept <= bytes.m_peak
                                && bytes.m_peak <= SaturatedBytes)
                        << name << "=" << value << ": " << bytes.m_keptBesideTrajectories << ", " << bytes.m_kept
                        << ", " << bytes.m_peak;
                }
                const std::string refusal = Refusal(options, 32 * GB);
                for (const char* broken : {"about -", "nan", "inf"})
                    EXPECT_EQ(refusal.find(broken), std::string::npos) << name << "=" << value << ": " << refusal;
            }
        }
    }
}

// The reproductions: an infinite last energy with no kept trajectory made
// the estimate 0 x infinity, which slipped past the bound with a 46340 x
// 46340 grid; 1e300 keV made the figure "-9223372036854775808.-8 GB"; a
// step count of -2147483648 (one energy) overflowed into two billion.
TEST(RunPointMemory, NoEnergyOrStepCountSlipsPastTheBoundOrBreaksItsFigure)
{
    SOption grid = Everything();
    SOptionSimulation& s = grid.m_simulation[0];
    s.StartEnergy = 20e3;
    s.StepEnergy = 1e308;
    s.NbStepEnergy = 3;
    grid.m_resultTrajectory[0].NbTrajectory = 0;
    grid.m_resultDistribution[0].NbBSESpatial = 46340;
    std::string refusal = Refusal(grid, 32 * GB);
    EXPECT_NE(refusal.find("more than 1000000000 GB of memory, more than this process may use (32.0 GB, the "
                           "memory given)"),
              std::string::npos)
        << refusal;
    // Without the infinite energy the grid alone is refused too: 46340^2 x 16
    // bytes in the handle and in the copy the run point keeps, with the
    // allocator's margins (10 % on what is kept, 5 % on the rest).
    s.NbStepEnergy = 1;
    refusal = Refusal(grid, 32 * GB);
    EXPECT_NE(refusal.find("give 1 run point, whose results would need about 73.9 GB"), std::string::npos)
        << refusal;

    SOption huge = Everything();
    huge.m_simulation[0].StartEnergy = 1e300 * 1e3;
    refusal = Refusal(huge, 32 * GB);
    EXPECT_NE(refusal.find("more than 1000000000 GB of memory"), std::string::npos) << refusal;

    // Bounded by what this process may use, which the refusal names.
    try {
        TThreadSimulation::CountRunPoints(huge);
        ADD_FAILURE() << "not refused";
    } catch (const std::length_error& error) {
        EXPECT_NE(std::string(error.what()).find("may use ("), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(UsableMemory().m_source + ")"), std::string::npos) << error.what();
    }

    SOption one = Everything();
    SOption lowest = one;
    lowest.m_simulation[0].NbStepEnergy = std::numeric_limits<std::int32_t>::min();
    lowest.m_simulation[0].StepEnergy = 1e3;
    EXPECT_EQ(TThreadSimulation::BatchBytes(lowest), TThreadSimulation::BatchBytes(one));
    EXPECT_EQ(Refusal(lowest, 32 * GB), "");
}

namespace {

// The example as it is (every distribution, 200 trajectories kept and
// written) on a film of 10 nm, mapped over nx x ny beam positions.
SOption FilmMap(int nx, int ny)
{
    SOption o = CopperRunOptions(1, 1000, SApplicationDataAndOption());
    o.m_specimen[0].hZMinSpecimen = o.m_specimen[0].Region[0].hZMinRegion = -10.0;
    SOptionSimulation& s = o.m_simulation[0];
    s.MultiPosXInit = s.MultiPosYInit = true;
    s.StepPosXInit = s.StepPosYInit = 10.0;
    s.EndPosXInit = 10.0 * (nx - 1);
    s.EndPosYInit = 10.0 * (ny - 1);
    s.NbStepPosXInit = nx;
    s.NbStepPosYInit = ny;
    return o;
}

}  // namespace

// Which batches the check before the start refuses: it counts what the run
// points before one keep beside their kept trajectories, whose points
// depend on where the electrons leave the specimen (the check between run
// points sees what they took), and that one's most at the bound of its
// trajectories. The 20 x 20 film map runs at a peak of some 230 MB, and
// was refused at "about 2.0 GB" under ulimit -v 1500000, which leaves some
// 1.5 GB at the start (here less).
TEST(RunPointMemory, TheCheckBeforeTheStartCountsWhatRunPointsKeepBesideTheirTrajectories)
{
    constexpr std::uint64_t LeftUnderTheLimit = 1200000000;
    struct Case {
        const char* name;
        SOption options;
        bool taken;
    };
    SOption bulk = FilmMap(20, 20);
    bulk.m_specimen[0].hZMinSpecimen = bulk.m_specimen[0].Region[0].hZMinRegion = -2e10;
    SOption grids = FilmMap(20, 20);
    grids.m_resultDistribution[0].NbBSESpatial = 1000;  // 16 MB a run point
    SOption trajectories = FilmMap(1, 1);
    trajectories.m_simulation[0].NbElectron = trajectories.m_resultTrajectory[0].NbTrajectory = 100000;
    const Case cases[] = {
        {"20 x 20 map on the film", FilmMap(20, 20), true},
        {"the same map in bulk: the guard watches its trajectories", bulk, true},
        {"a 1000 x 1000 grid each", grids, false},
        {"one run point of 100,000 trajectories at their bound", trajectories, false},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(c.options, LeftUnderTheLimit);
        EXPECT_EQ(refusal.empty(), c.taken) << c.name << ": " << refusal;
        const SRunPointBytes one = CRunPointMemory(c.options, 0).Estimate(20e3);
        const double runPoints = TThreadSimulation::CountRunPointsWithin(c.options, 0);
        EXPECT_DOUBLE_EQ(TThreadSimulation::BatchBytes(c.options),
                         (runPoints - 1.0) * one.m_keptBesideTrajectories + one.m_peak)
            << c.name;
    }
    // Each of the film map's run points keeps some 0.6 MB beside its
    // trajectories, counted at the most points of the physics: 4.7 MB in all.
    const SRunPointBytes film = CRunPointMemory(FilmMap(20, 20), 0).Estimate(20e3);
    EXPECT_LT(film.m_keptBesideTrajectories, 0.7e6);
    EXPECT_GT(film.m_kept, 4e6);
    EXPECT_LT(TThreadSimulation::BatchBytes(FilmMap(20, 20)), 300e6);
}

// The run derives its channel count from the energy and replaces the stored
// NbChannel: a stored count of 100,000,000 asks for nothing more.
TEST(RunPointMemory, TheStoredChannelCountTheRunReplacesIsNotCounted)
{
    SOption stored = Everything();
    stored.m_simulation[0].NbStepEnergy = 2;
    const double derived = TThreadSimulation::BatchBytes(stored);
    stored.m_xrayDetector[0].NbChannel = 100000000;
    EXPECT_EQ(TThreadSimulation::BatchBytes(stored), derived);
    EXPECT_LT(derived, 100e6);
}

namespace {

using Change = std::function<void(SOption&)>;

// One option set of the estimate test: an example at one energy, with so
// many electrons, changed.
struct SEstimateCase {
    const char* name;
    const char* example;
    double energy_keV;
    int electrons;
    Change change;
};

// Trajectories to a minimum energy, every electron's kept, shown or written.
Change Trajectories(
    double minimum_eV, bool shown, const Change& more = [](SOption&) {})
{
    return [=](SOption& o) {
        o.m_physicsModel[0].MinimumElectronEnergy = minimum_eV;
        o.m_resultTrajectory[0].DisplayTrajectory = shown;
        o.m_resultTrajectory[0].TrajectorySaveInFile = shown ? 0 : 1;
        o.m_resultTrajectory[0].NbTrajectory = o.m_simulation[0].NbElectron;
        more(o);
    };
}

Change XRays(int windows, int bins, bool characteristic)
{
    return [=](SOption& o) {
        SOptionSimulation& s = o.m_simulation[0];
        s.XRayCompute = s.XRayComputeBackground = true;
        s.XRayComputeCharacteristic = characteristic;
        o.m_advanced[0].NbWindow.m_value = windows;
        o.m_advanced[0].NbFilm.m_value = bins;
    };
}

// Every distribution, with the channel counts that more sets.
Change Distributions(const Change& more = [](SOption&) {})
{
    return [=](SOption& o) {
        SOptionResultDistribution& d = o.m_resultDistribution[0];
        d.ComputeBSEDistribution = d.ComputeElectronDistribution = d.ComputeEnergyLossDistribution = true;
        more(o);
    };
}

// What a run point lays out from its options alone.
std::vector<SEstimateCase> LaidOutCases()
{
    return {
        {"general results only", "si_5to25keV.kvc", 15, 10, [](SOption&) {}},
        {"every distribution", "cu_20keV.kvc", 20, 10, Distributions()},
        {"X-rays", "cu_20keV.kvc", 20, 10, XRays(50, 100, true)},
        {"X-rays of iron-nickel", "feni_15keV.kvc", 15, 10, XRays(50, 100, true)},
        {"1,000 windows and depth bins", "cu_20keV.kvc", 20, 4, XRays(1000, 1000, true)},
        {"continuum at 100 keV, 2,000 windows", "cu_20keV.kvc", 100, 1, XRays(2000, 100, false)},
        {"20,000 depth bins", "cu_20keV.kvc", 20, 2, XRays(50, 20000, true)},
        {"three 700 x 700 grids", "cu_20keV.kvc", 20, 4, Distributions([](SOption& o) {
             SOptionResultDistribution& d = o.m_resultDistribution[0];
             d.NbBSESpatial = d.NbElectronSpatial = d.NbEnergyLossSpatial = 700;
         })},
        {"three depth profiles of 200,000 channels", "cu_20keV.kvc", 20, 4, Distributions([](SOption& o) {
             SOptionResultDistribution& d = o.m_resultDistribution[0];
             d.NbBSEDepth = d.NbElectronDepth = d.NbEnergyLossDepth = 200000;
         })},
    };
}

// Kept trajectories: walked down to the minimum energy, and ending early.
std::vector<SEstimateCase> TrajectoryCases()
{
    const auto field = [](double eMax_VPerNm) {
        return [=](SOption& o) {
            SOptionElectricField& f = o.m_electricField[0];
            f.ComputeElectricField.m_value = true;
            f.EFieldEMax.m_value = eMax_VPerNm;
            f.EFieldZMax.m_value = 1000.0;
            f.EFieldZMaxType = 0;
        };
    };
    return {
        {"trajectories to 50 eV at 20 keV", "cu_20keV.kvc", 20, 100, Trajectories(50.0, true)},
        {"trajectories to 0 eV at 5 keV", "cu_20keV.kvc", 5, 100, Trajectories(0.0, true)},
        {"trajectories to 0 eV at 30 keV", "cu_20keV.kvc", 30, 100, Trajectories(0.0, true)},
        {"trajectories of carbon to 50 eV", "c_30keV.kvc", 30, 100, Trajectories(50.0, true)},
        {"trajectories of gold, Mott", "au_5keV.kvc", 15, 100,
         Trajectories(50.0, true,
                      [](SOption& o) {
                          o.m_physicsModel[0].TypeTotalCrossSection = o.m_physicsModel[0].TypePartialCrossSection =
                              4;
                      })},
        {"trajectories written, not shown", "cu_20keV.kvc", 20, 400, Trajectories(50.0, false)},
        {"trajectories in the electric field", "cu_20keV.kvc", 20, 20, Trajectories(50.0, true, field(0.0))},
        {"trajectories in a field that sends electrons back out", "cu_20keV.kvc", 20, 100,
         Trajectories(50.0, true, field(1.0))},
        {"trajectories in a 10 nm film", "cu_20keV.kvc", 20, 100,
         Trajectories(
             50.0, true,
             [](SOption& o) { o.m_specimen[0].hZMinSpecimen = o.m_specimen[0].Region[0].hZMinRegion = -10.0; })},
        {"trajectories under a beam tilted 80 degrees", "cu_20keV.kvc", 20, 100,
         Trajectories(50.0, true,
                      [](SOption& o) { o.m_simulation[0].BeamTheta = 80.0 * std::numbers::pi / 180.0; })},
    };
}

// Whether the electrons of the options walk until they fall below the
// minimum energy unless backscattered: no field, a bulk specimen, a beam at
// normal incidence.
bool WalkToTheMinimumEnergy(const SOption& o)
{
    return !o.m_electricField[0].ComputeElectricField.m_value && o.m_specimen[0].hZMinSpecimen < -1e9
           && o.m_simulation[0].BeamTheta == 0.0;
}

// Runs RunPoints identical run points of a case and checks its estimate
// against what each keeps and the most the last one holds.
void CheckTheEstimateOf(const SEstimateCase& c)
{
    constexpr int RunPoints = 3;
    CSilentRunDisplay display;
    auto setUp = [&c](CSimulationSession& session, int runPoints) {
        SOptionSimulation& s = LoadExampleAtOneEnergy(session, c.example, c.energy_keV, c.electrons);
        SOption& o = session.Options();
        s.MultiPosXInit = true;
        s.StartPosXInit = 0.0;
        s.StepPosXInit = 0.0;
        s.NbStepPosXInit = runPoints;
        o.m_resultTrajectory[0].TrajectorySaveInFile = 0;
        o.m_resultTrajectory[0].DisplayTrajectory = false;
        o.m_physicsModel[0].MinimumElectronEnergy = 50.0;
        c.change(o);
    };
    {
        // The tables a run reads once stay loaded: not the run point's memory.
        CSimulationSession warmUp;
        setUp(warmUp, 1);
        warmUp.StartSimulation(display);
        warmUp.WaitForSimulation();
    }
    CSimulationSession session;
    setUp(session, RunPoints);
    session.ResizeResult();
    const SRunPointBytes estimate = CRunPointMemory(session.Options(), 0).Estimate(c.energy_keV * 1e3);
    const double before = static_cast<double>(HeapInUse());
    ResetHeapPeak();
    session.StartSimulation(display);
    session.WaitForSimulation();
    ASSERT_EQ(session.GetLastCompletedRunCount(), RunPoints) << c.name;
    const double kept = (static_cast<double>(HeapInUse()) - before) / RunPoints;
    const double peak = static_cast<double>(HeapPeak()) - before - (RunPoints - 1) * kept;
    EXPECT_GE(estimate.m_kept, kept) << c.name;
    EXPECT_GE(estimate.m_peak, peak) << c.name;
    if (WalkToTheMinimumEnergy(session.Options())) {
        EXPECT_LT(estimate.m_peak, 2.0 * peak + 2.5e6) << c.name;
    }
}

}  // namespace

// The estimate against what run points hold, through the test's own
// operator new (HeapPeak.h): three identical run points of each option set,
// what each keeps (the bytes in use after the run beyond those before it,
// by run point) and the most the last one holds while it runs beside what
// the two before it keep. The estimate is an upper bound of both in every
// kind of run, and where electrons walk down to the minimum energy near
// enough to tell a run that fits from one that does not: at most twice the
// peak, beside the 1.5 MB of set-up counted for any run point (the worker's
// thread, the tables the first run point reads). In the electric field,
// which gives the walk no bound, every trajectory counts at the cap of
// points; in a film or under a tilted beam the trajectories end early.
TEST(RunPointMemory, TheEstimateBoundsWhatRunPointsKeepAndHoldWhileTheyRun)
{
    for (const std::vector<SEstimateCase>& cases : {LaidOutCases(), TrajectoryCases()})
        for (const SEstimateCase& c : cases)
            CheckTheEstimateOf(c);
}

namespace {

// The resident memory of this process, from /proc/self/status.
double ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    return static_cast<double>(ProcKilobytesLine(text, "VmRSS"));
}

}  // namespace

// Run points that free hundreds of MB of scratch leave no more resident than
// their results: the memory they free goes back to the system instead of
// staying free in the allocator between the blocks of the results the batch
// keeps, which made each such run point cost some 10 MB more than it keeps.
TEST(RunPointMemory, ScratchARunPointFreesGoesBackToTheSystem)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps what is freed for a while";
#endif
    CSimulationSession session;
    session.ResizeOption(1);
    session.Application().m_applicationDataAndOption.m_tabulatedFolder =
        std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    std::string message;
    ASSERT_FALSE(session.ReadConfiguration(std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", 0, &message))
        << message;
    SOption& o = session.Options();
    SOptionSimulation& s = o.m_simulation[0];
    constexpr int RunPoints = 6;
    s.NbElectron = 20;
    s.MultiPosXInit = true;
    s.StepPosXInit = 1.0;
    s.EndPosXInit = RunPoints - 1.0;
    s.NbStepPosXInit = RunPoints;
    s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = true;
    o.m_advanced[0].NbWindow.m_value = o.m_advanced[0].NbFilm.m_value = 1000;
    o.m_resultGeneral[0].SaveFile = false;
    o.m_resultTrajectory[0].DisplayTrajectory = false;
    o.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    SOptionResultDistribution& d = o.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeEnergyLossDistribution = d.ComputeElectronDistribution = false;
    const double kept = CRunPointMemory(o, 0).Estimate(s.StartEnergy).m_kept;
    const double before = ResidentBytes();
    CSilentRunDisplay display;
    session.StartSimulation(display);
    session.WaitForSimulation();
    ASSERT_EQ(session.GetLastCompletedRunCount(), RunPoints);
    EXPECT_LT(ResidentBytes() - before, RunPoints * kept + 8e6);
}
