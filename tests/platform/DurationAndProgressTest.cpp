#include "platform/CRunProgress.h"
#include "platform/SDurationParts.h"
#include "platform/SRunProgressSnapshot.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

// Run point run of runCount at progress (thousandths), elapsedMs into the batch.
SRunProgressSnapshot Snapshot(int run, int runCount, int progress, std::int64_t elapsedMs)
{
    SRunProgressSnapshot s;
    s.m_run = run;
    s.m_runCount = runCount;
    s.m_progress = progress;
    s.m_elapsedMs = elapsedMs;
    return s;
}

TEST(SDurationParts, SplitsAndKeepsDaysInHours)
{
    struct Case {
        std::int64_t ms;
        std::int64_t hours;
        int minutes, seconds, milliseconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, "0:0:0"},
        {187000, 0, 3, 7, 0, "0:3:7"},
        {125037, 0, 2, 5, 37, "0:2:5"},
        {3603007, 1, 0, 3, 7, "1:0:3"},
        // A day and two hours: the day stays in the hours figure.
        {26LL * 3600 * 1000 + 999, 26, 0, 0, 999, "26:0:0"},
        {-5000, 0, 0, 0, 0, "0:0:0"},
    };
    for (const auto& c : cases) {
        const SDurationParts p = SDurationParts::FromMilliseconds(c.ms);
        EXPECT_EQ(p.m_hours, c.hours) << c.ms;
        EXPECT_EQ(p.m_minutes, c.minutes) << c.ms;
        EXPECT_EQ(p.m_seconds, c.seconds) << c.ms;
        EXPECT_EQ(p.m_milliseconds, c.milliseconds) << c.ms;
        EXPECT_EQ(p.HoursMinutesSeconds(), c.text) << c.ms;
    }
    EXPECT_EQ(SDurationParts::FromMilliseconds(3603007).WholeSeconds(), 3603);
}

TEST(SRunProgressSnapshot, StatusBarTexts)
{
    SRunProgressSnapshot s;
    s.m_run = 1;
    s.m_runCount = 3;
    s.m_progress = 999;
    s.m_eta = 0.30912;
    s.m_sigma = 0.00462;
    s.m_elapsedMs = 125037;
    EXPECT_EQ(s.CounterText(), "1/3");
    EXPECT_EQ(s.ProgressText(), "Progress: 99.9%");
    EXPECT_EQ(s.BackscatterText(), "n : 0.3091200 \u00B1 0.0046200");
    EXPECT_EQ(s.ElapsedText(), "Elapsed Time: 0:2:5");
    s.m_progress = 1000;
    EXPECT_EQ(s.ProgressText(), "Progress: 100.0%");
    s.m_progress = 0;
    EXPECT_EQ(s.ProgressText(), "Progress: 0.0%");

    // Seven decimals, halves away from zero.
    s.m_eta = 0.00000005;
    s.m_sigma = 0.0144913767;
    EXPECT_EQ(s.BackscatterText(), "n : 0.0000001 \u00B1 0.0144914");

    const std::string line = s.Line();
    EXPECT_NE(line.find("1/3"), std::string::npos);
    EXPECT_NE(line.find("Progress: 0.0%"), std::string::npos);
    EXPECT_NE(line.find("Elapsed Time: "), std::string::npos);
    EXPECT_NE(line.find("Time Remaining: "), std::string::npos);
}

TEST(SRunProgressSnapshot, RemainingTimeFromTheFractionOfTheBatchDone)
{
    struct Case {
        int run, runCount, progress;
        std::int64_t elapsedMs;
        std::int64_t remainingMs;
    };
    const Case cases[] = {
        // Half of the first of two run points after 10 s: 40 s in all.
        {1, 2, 500, 10000, 30000},
        // To the millisecond.
        {1, 2, 500, 10500, 31500},
        // 94.7 % of one run point after 17.9 s: about a second, not 0.
        {1, 1, 947, 17900, 1001},
        // Second of two run points, finished: nothing remains.
        {2, 2, 1000, 60000, 0},
        // Nothing done yet: the estimate is the elapsed time itself.
        {0, 0, 0, 5000, 0},
        {1, 4, 0, 5000, 0},
        // A run longer than a day.
        {1, 1, 500, 90000000, 90000000},
    };
    for (const auto& c : cases) {
        const SRunProgressSnapshot s = Snapshot(c.run, c.runCount, c.progress, c.elapsedMs);
        EXPECT_EQ(s.RemainingMilliseconds(), c.remainingMs) << c.run << "/" << c.runCount << " at " << c.progress;
    }
    EXPECT_EQ(Snapshot(1, 1, 500, 90000000).RemainingText(), "Time Remaining: 25:0:0");
}

TEST(SRunProgressSnapshot, RemainingTimeShowsNoFigureWhileThereIsNoEstimate)
{
    struct Case {
        int run, runCount, progress;
        std::int64_t elapsedMs;
        const char* text;
    };
    const Case cases[] = {
        // Before the first run point.
        {0, 3, 0, 2000, "Time Remaining: -"},
        // A run point of 2,147,483,647 electrons stays at 0.0 % for minutes.
        {1, 1, 0, 300000, "Time Remaining: -"},
        {1, 4, 0, 5000, "Time Remaining: -"},
        // Progress, but not a whole second elapsed yet.
        {1, 2, 500, 800, "Time Remaining: -"},
        // From the first whole second on, the estimate.
        {1, 2, 500, 10000, "Time Remaining: 0:0:30"},
        {2, 4, 0, 1000, "Time Remaining: 0:0:3"},
        // Less than a second left is said as such while the batch goes.
        {1, 1, 990, 17900, "Time Remaining: under 1 s"},
        {2, 2, 999, 2000, "Time Remaining: under 1 s"},
        // A finished batch has nothing left, however short it was.
        {1, 1, 1000, 400, "Time Remaining: 0:0:0"},
        {2, 2, 1000, 60000, "Time Remaining: 0:0:0"},
    };
    for (const auto& c : cases) {
        const SRunProgressSnapshot s = Snapshot(c.run, c.runCount, c.progress, c.elapsedMs);
        EXPECT_EQ(s.RemainingText(), c.text)
            << c.run << "/" << c.runCount << " at " << c.progress << " after " << c.elapsedMs << " ms";
        // The console line carries the same text at its end.
        const std::string line = s.Line();
        EXPECT_EQ(line.substr(line.size() - s.RemainingText().size()), c.text);
    }
}

TEST(CRunProgress, PublishesWhatTheWorkerWrites)
{
    CRunProgress progress;
    const auto start = CMonotonicClock::Now();
    progress.Start(6, start);
    const auto v0 = progress.Version();
    progress.SetRun(2);
    progress.Publish(333, 0.25, 0.2165);
    EXPECT_GT(progress.Version(), v0);

    const SRunProgressSnapshot s = progress.Snapshot(start + std::chrono::milliseconds(1500));
    EXPECT_EQ(s.m_run, 2);
    EXPECT_EQ(s.m_runCount, 6);
    EXPECT_EQ(s.m_progress, 333);
    EXPECT_DOUBLE_EQ(s.m_eta, 0.25);
    EXPECT_DOUBLE_EQ(s.m_sigma, 0.2165);
    EXPECT_EQ(s.m_elapsedMs, 1500);

    // A new run point starts from no progress.
    progress.SetRun(3);
    EXPECT_EQ(progress.Snapshot().m_progress, 0);
    // A clock reading before the start gives no negative time.
    EXPECT_EQ(progress.Snapshot(start - std::chrono::seconds(1)).m_elapsedMs, 0);
}

// Paused from 11 s to 34 s: the clock stands still in between and goes on
// from 11 s afterwards; a second pause adds up, a stray Resume does nothing.
TEST(CRunProgress, PausedTimeIsNotElapsed)
{
    using std::chrono::seconds;
    CRunProgress progress;
    const auto start = CMonotonicClock::Now();
    progress.Start(1, start);
    progress.Resume(start + seconds(5));
    progress.Pause(start + seconds(11));
    progress.Pause(start + seconds(20));
    EXPECT_EQ(progress.Snapshot(start + seconds(30)).m_elapsedMs, 11000);
    progress.Resume(start + seconds(34));
    EXPECT_EQ(progress.Snapshot(start + seconds(34)).m_elapsedMs, 11000);
    EXPECT_EQ(progress.Snapshot(start + seconds(40)).m_elapsedMs, 17000);
    progress.Pause(start + seconds(50));
    progress.Resume(start + seconds(60));
    EXPECT_EQ(progress.Snapshot(start + seconds(70)).m_elapsedMs, 37000);
    // A new batch starts with nothing paused.
    progress.Pause(start + seconds(80));
    progress.Start(1, start + seconds(90));
    EXPECT_EQ(progress.Snapshot(start + seconds(95)).m_elapsedMs, 5000);
}

}  // namespace
