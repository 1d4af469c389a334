#include "platform/CStallWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace std::chrono_literals;

namespace {

// What a watched thread does for a while before it ends.
enum class EConduct { BlockedInOneRead, ManyShortWaits, Computing };

// Whether the watch, with a limit of 300 ms, took the thread for stalled
// while it behaved so for 1.5 s; the watch reads the clock given, if any.
bool TakenForStalled(EConduct conduct, CStallWatch::Clock clock = {})
{
    int wake[2];
    EXPECT_EQ(::pipe2(wake, O_CLOEXEC), 0);
    std::promise<int> threadId;
    std::thread watched([&] {
        threadId.set_value(CStallWatch::CurrentThreadId());
        const auto end = std::chrono::steady_clock::now() + 1500ms;
        char c = 0;
        std::atomic<unsigned> sum{0};
        switch (conduct) {
        case EConduct::BlockedInOneRead: (void)!::read(wake[0], &c, 1); break;
        case EConduct::ManyShortWaits:
            while (std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(50ms);
            break;
        case EConduct::Computing:
            while (std::chrono::steady_clock::now() < end)
                sum += 1;
            break;
        }
    });
    std::atomic<bool> stalled{false};
    {
        const CStallWatch watch(
            threadId.get_future().get(), 300ms, [&] { stalled = true; }, 20ms, std::move(clock));
        std::this_thread::sleep_for(1500ms);
        // A stall is told while the thread still waits, never later.
        const bool toldInTime = stalled;
        (void)!::write(wake[1], "x", 1);
        watched.join();
        EXPECT_EQ(toldInTime, stalled.load());
    }
    ::close(wake[0]);
    ::close(wake[1]);
    return stalled;
}

}  // namespace

// A thread blocked in one call is taken for stalled once the limit has
// passed; one that waits again and again, each wait short, or that computes,
// never is, however long it goes on.
TEST(StallWatch, TellsAThreadBlockedInOneCallFromOneThatGoesOn)
{
    ASSERT_TRUE(CStallWatch::ThreadActivity(CStallWatch::CurrentThreadId()).has_value());
    EXPECT_TRUE(TakenForStalled(EConduct::BlockedInOneRead));
    EXPECT_FALSE(TakenForStalled(EConduct::ManyShortWaits));
    EXPECT_FALSE(TakenForStalled(EConduct::Computing));
}

// A watch whose every look comes a second late (itself held up on a busy
// machine, or the machine paused) counts only the time the thread had the
// chance to run: a thread that waits again and again is not taken for
// stalled, one blocked in one call still is.
TEST(StallWatch, AWatchThatLooksLateCountsOnlyTheTimeTheThreadCouldRun)
{
    const auto late = [] {
        auto looks = std::make_shared<std::atomic<int>>(0);
        return CStallWatch::Clock([looks] { return std::chrono::steady_clock::now() + 1s * (*looks)++; });
    };
    EXPECT_FALSE(TakenForStalled(EConduct::ManyShortWaits, late()));
    EXPECT_TRUE(TakenForStalled(EConduct::BlockedInOneRead, late()));
}
