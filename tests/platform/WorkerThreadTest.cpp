/*
 * Tests CWorkerThread's life cycle with a counting body that checks for a stop request both before
 * and after it waits while suspended, so a stop ends it whether it is running or paused. The tests
 * cover a stop from another thread, a suspend and resume from other threads, a stop of a paused
 * body, the destructor of a paused thread, and a stop requested before Start. WaitUntil polls each
 * condition, so a slow machine delays a result rather than deciding it.
 */
#include "platform/CWorkerThread.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A body that counts units of work until stopped, pausing between units.
struct CountingBody {
    CWorkerThread& thread;
    std::atomic<long>& count;
    void operator()() const
    {
        while (!thread.IsStopRequested()) {
            thread.WaitWhileSuspended();
            // The stop is checked again after the wait because a stop also ends a suspension
            // without a Resume, and no unit should be counted after the stop that released it.
            if (thread.IsStopRequested())
                break;
            count.fetch_add(1);
            std::this_thread::sleep_for(100us);
        }
    }
};

TEST(CWorkerThread, StopFromAnotherThreadEndsTheBody)
{
    CWorkerThread thread;
    std::atomic<long> count{0};
    std::atomic<bool> finished{false};
    ASSERT_TRUE(thread.Start(CountingBody{thread, count}, [&]() { finished = true; }));
    ASSERT_TRUE(WaitUntil([&]() { return count.load() > 10; }));
    std::thread stopper([&]() { thread.RequestStop(); });
    stopper.join();
    thread.Join();
    EXPECT_TRUE(thread.IsFinished());
    EXPECT_TRUE(finished.load());
    // A finished thread cannot be started again.
    EXPECT_FALSE(thread.Start([]() {}));
}

TEST(CWorkerThread, PauseHoldsTheBodyBetweenUnitsAndResumeReleasesIt)
{
    CWorkerThread thread;
    std::atomic<long> count{0};
    thread.Start(CountingBody{thread, count});
    ASSERT_TRUE(WaitUntil([&]() { return count.load() > 5; }));

    std::thread([&]() { thread.Suspend(); }).join();
    EXPECT_TRUE(thread.IsSuspended());
    // At most the unit under way finishes after the request, however late
    // the body's thread runs on a busy machine.
    const long held = count.load();
    std::this_thread::sleep_for(70ms);
    EXPECT_LE(count.load(), held + 1);

    std::thread([&]() { thread.Resume(); }).join();
    EXPECT_TRUE(WaitUntil([&]() { return count.load() > held + 5; }));
    thread.RequestStop();
    thread.Join();
}

TEST(CWorkerThread, StopEndsAPausedBodyWithoutResume)
{
    CWorkerThread thread;
    std::atomic<long> count{0};
    thread.Start(CountingBody{thread, count});
    ASSERT_TRUE(WaitUntil([&]() { return count.load() > 0; }));
    thread.Suspend();
    std::this_thread::sleep_for(20ms);
    thread.RequestStop();
    EXPECT_TRUE(WaitUntil([&]() { return thread.IsFinished(); }));
    thread.Join();
}

TEST(CWorkerThread, DestructorStopsAndWaitsForAPausedBody)
{
    std::atomic<long> count{0};
    std::atomic<bool> finished{false};
    {
        CWorkerThread thread;
        thread.Start(CountingBody{thread, count}, [&]() { finished = true; });
        ASSERT_TRUE(WaitUntil([&]() { return count.load() > 0; }));
        thread.Suspend();
    }
    // Leaving the scope ran the destructor, which stopped the suspended body and waited for it to
    // end, so the callback passed to Start has already run.
    EXPECT_TRUE(finished.load());
}

TEST(CWorkerThread, StopBeforeTheBodyStartsIsSeenByIt)
{
    CWorkerThread thread;
    thread.RequestStop();
    std::atomic<long> count{0};
    thread.Start(CountingBody{thread, count});
    thread.Join();
    // The stop requested before Start is seen at the body's first check, so the loop never counts
    // a unit.
    EXPECT_EQ(count.load(), 0);
}

}  // namespace
