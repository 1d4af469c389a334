#include "platform/CFileDescriptor.h"
#include "platform/CInterruptSignals.h"
#include "platform/CNewFolder.h"
#include "platform/ChildExitStatus.h"
#include "platform/CTemporaryFile.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP};

sighandler_t Disposition(int signal)
{
    struct sigaction current {
    };
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// The signals at their default action, whatever the test was started with.
void AtTheirDefault()
{
    for (const int signal : Interrupts)
        ::signal(signal, SIG_DFL);
}

// Runs body in a child whose signals are at their default, but ignored,
// which the child was started with ignored (as a shell starts a command with
// "&" from a script, or nohup); the child's exit status, -1 where a signal
// ended it.
template <typename Body>
int InChild(int ignored, Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int signal : Interrupts)
            ::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        body();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The names below the folder, relative to it, in order.
std::vector<std::string> NamesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The signals raised in turn while an object lives: the first one caught is
// only recorded; a SIGINT or SIGTERM after it ends the process with 128 +
// its number, a further SIGHUP (a closing terminal sends more than one) does
// nothing; an ignored one does nothing at all and stays ignored, also once
// the object is gone. A child that goes on ends with 3 (1 and 2: a step that
// went wrong).
TEST(InterruptSignals, TheFirstSignalIsRecordedASecondSIGINTOrSIGTERMEndsTheProcess)
{
    // clang-format off
    const struct { const char* name; int ignored; std::vector<int> raised; int received; int status; } cases[] = {
        {"SIGINT twice", 0, {SIGINT, SIGINT}, SIGINT, 130},
        {"SIGTERM twice", 0, {SIGTERM, SIGTERM}, SIGTERM, 143},
        {"SIGHUP twice", 0, {SIGHUP, SIGHUP}, SIGHUP, 3},
        {"SIGHUP, then SIGTERM", 0, {SIGHUP, SIGHUP, SIGTERM}, SIGHUP, 143},
        {"SIGTERM, then SIGHUP", 0, {SIGTERM, SIGHUP}, SIGTERM, 3},
        {"SIGINT ignored", SIGINT, {SIGINT, SIGTERM, SIGINT}, SIGTERM, 3},
        {"SIGHUP ignored", SIGHUP, {SIGHUP, SIGINT, SIGHUP}, SIGINT, 3},
        {"SIGHUP ignored, SIGINT twice", SIGHUP, {SIGHUP, SIGINT, SIGINT}, SIGINT, 130},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = InChild(c.ignored, [&c] {
            {
                const CInterruptSignals interrupts;
                for (const int signal : c.raised)
                    std::raise(signal);
                if (interrupts.Received() != c.received)
                    ::_exit(1);
            }
            for (const int signal : Interrupts)
                if (Disposition(signal) != (signal == c.ignored ? SIG_IGN : SIG_DFL))
                    ::_exit(2);
            ::_exit(3);
        });
        EXPECT_EQ(status, c.status);
    }
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGHUP), 129);
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGINT), 130);
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGTERM), 143);
}

// A second signal that ends the process in the middle of writing files
// removes their temporary files first: the files they were to replace keep
// what they held, and a file written whole before stays.
TEST(InterruptSignals, ASecondSignalLeavesNoTemporaryFile)
{
    TemporaryFolder folder("korvalis_interrupt_temporaries");
    {
        std::ofstream old(folder.Path() / "GenResult.txt");
        old << "old\n";
    }
    const int status = InChild(0, [&folder] {
        const CInterruptSignals interrupts;
        const auto open = [&] { return CFileDescriptor(::open(folder.Path().c_str(), O_PATH | O_DIRECTORY)); };
        std::string reason;
        CTemporaryFile whole(open(), "Option.kvc", -1);
        if (!whole.Create(reason) || ::write(whole.Descriptor(), "whole\n", 6) != 6 || !whole.Commit(false, reason))
            ::_exit(1);
        CTemporaryFile first(open(), "GenResult.txt", -1);
        CTemporaryFile second(open(), "Trajectory.dat", -1);
        if (!first.Create(reason) || !second.Create(reason) || ::write(first.Descriptor(), "half", 4) != 4)
            ::_exit(2);
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        ::_exit(3);
    });
    EXPECT_EQ(status, 143);
    EXPECT_EQ(NamesBelow(folder.Path()), (std::vector<std::string>{"GenResult.txt", "Option.kvc"}));
    EXPECT_EQ(ReadText(folder.Path() / "GenResult.txt"), "old\n");
    EXPECT_EQ(ReadText(folder.Path() / "Option.kvc"), "whole\n");
}

// A folder just made and held (a run point's, until its option snapshot is
// in it and it has its name) goes with a second signal while it is empty,
// holds only the temporary file of a write under way, or only the file it
// was made for; one that holds another file stays, and so does one named.
TEST(InterruptSignals, ASecondSignalLeavesNoFolderWithoutItsFile)
{
    TemporaryFolder folder("korvalis_interrupt_folders");
    const int status = InChild(0, [&folder] {
        const CInterruptSignals interrupts;
        const CFileDescriptor base(::open(folder.Path().c_str(), O_PATH | O_DIRECTORY));
        const auto inside = [&](const char* name) {
            return CFileDescriptor(::openat(base.Get(), name, O_PATH | O_DIRECTORY));
        };
        CNewFolder empty, underWay, snapshot, other, named;
        int made = 0;
        for (auto [held, name] : {std::pair{&empty, "new_1"},
                                  {&underWay, "new_2"},
                                  {&snapshot, "new_3"},
                                  {&other, "new_4"},
                                  {&named, "new_5"}})
            made += held->Make(base.Get(), name, 0777, "Option.kvc") == 0 ? 1 : 0;
        std::string reason;
        CTemporaryFile half(inside("new_2"), "Option.kvc", -1);
        bool written = made == 5 && half.Create(reason);
        for (const char* whole : {"new_3", "new_4", "new_5"}) {
            CTemporaryFile file(inside(whole), "Option.kvc", -1);
            written = written && file.Create(reason) && file.Commit(false, reason);
        }
        CTemporaryFile notes(inside("new_4"), "notes.txt", -1);
        if (!written || !notes.Create(reason) || !notes.Commit(false, reason) || named.CompleteAs("run_001") != 0)
            ::_exit(2);
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        ::_exit(3);
    });
    EXPECT_EQ(status, 143);
    EXPECT_EQ(NamesBelow(folder.Path()), (std::vector<std::string>{"new_4", "new_4/Option.kvc", "new_4/notes.txt",
                                                                   "run_001", "run_001/Option.kvc"}));
}

// A second signal settles the status as its handler starts: a thread that
// meanwhile meets what the ending cancels (ECANCELED) and would end the
// program with the batch's 1 waits for the handler instead. Rounds with
// the second signal taken on another thread, at every moment.
TEST(InterruptSignals, ASecondSignalsStatusIsSettledAsItComes)
{
    TemporaryFolder place("korvalis_interrupt_settled");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const int status = InChild(0, [round, &place] {
            CInterruptSignals interrupts;
            std::raise(SIGINT);
            // The handler runs on the other thread, as on the program's
            // watch of its signals, while this one goes on.
            sigset_t caught;
            sigemptyset(&caught);
            sigaddset(&caught, SIGTERM);
            ::pthread_sigmask(SIG_BLOCK, &caught, nullptr);
            std::thread second([round, caught] {
                ::pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
                std::this_thread::sleep_for(std::chrono::microseconds(50 * round));
                ::kill(::getpid(), SIGTERM);
                for (;;)
                    ::pause();
            });
            second.detach();
            // As the pass-over does: a folder after another, until the
            // ending cancels one (here also as soon as it starts); the
            // batch's status is then 1.
            const CFileDescriptor base(::open(place.Path().c_str(), O_PATH | O_DIRECTORY));
            for (int n = 0;; ++n) {
                CNewFolder made;
                if (CInterruptSignals::EndingAtOnce()
                    || made.Make(base.Get(), "new_" + std::to_string(n), 0777) == ECANCELED) {
                    interrupts.RunEnded(1, true);
                    CInterruptSignals::EndProcess(1);
                }
            }
        });
        ASSERT_EQ(status, 143);
    }
}

// The second signal while another thread writes file after file (a run
// point's result files, the Option.kvc of every run point after a stop):
// whatever moment of a write it comes at, no temporary file is left.
TEST(InterruptSignals, ASecondSignalAmidWritesOnAnotherThreadLeavesNoTemporaryFile)
{
    TemporaryFolder folder("korvalis_interrupt_writes");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const int status = InChild(0, [&folder, round] {
            const CInterruptSignals interrupts;
            std::atomic<long> written{0};
            std::thread writer([&] {
                const CFileDescriptor place(::open(folder.Path().c_str(), O_PATH | O_DIRECTORY));
                for (;;) {
                    CTemporaryFile file(CFileDescriptor(::dup(place.Get())), "Option.kvc", -1);
                    std::string reason;
                    if (file.Create(reason) && ::write(file.Descriptor(), "x\n", 2) == 2
                        && file.Commit(false, reason))
                        ++written;
                }
            });
            while (written.load() < 200 + 37 * round) {
            }
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            ::_exit(3);
        });
        ASSERT_EQ(status, 143);
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            ASSERT_EQ(entry.path().filename().string(), "Option.kvc");
    }
}

// The second signal taken by the thread that makes folder after folder (a
// pass-over's run points): a signal that comes while the folder is being
// made is handled as that call returns, on that thread, before the call's
// next step; whatever step that is, no folder is left. A thread that reads
// the parent folder without end keeps the making waiting in the system
// (making a folder waits for its parent's readers), so that the signal
// mostly comes then.
TEST(InterruptSignals, ASecondSignalOnTheThreadMakingAFolderLeavesNone)
{
    TemporaryFolder folder("korvalis_interrupt_making");
    for (int file = 0; file < 2000; ++file)
        std::ofstream(folder.Path() / ("f" + std::to_string(file))).close();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const int status = InChild(0, [&folder, round] {
            const CInterruptSignals interrupts;
            std::raise(SIGINT);
            std::thread reader([&folder] {
                for (;;)
                    for (const auto& entry : fs::directory_iterator(folder.Path()))
                        (void)entry;
            });
            reader.detach();
            std::atomic<long> made{0};
            std::thread maker([&] {
                const CFileDescriptor base(::open(folder.Path().c_str(), O_PATH | O_DIRECTORY));
                for (long n = 0;; ++n) {
                    CNewFolder held;
                    if (held.Make(base.Get(), ".run_.korvalis-test-" + std::to_string(n) + ".new", 0777) == 0)
                        ++made;
                }
            });
            while (made.load() < 5 + round % 10) {
            }
            ::pthread_kill(maker.native_handle(), SIGTERM);
            maker.join();
            ::_exit(3);
        });
        ASSERT_EQ(status, 143);
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            ASSERT_EQ(entry.path().filename().string()[0], 'f') << entry.path();
    }
}

// The program's own signals, taken first thing: before the run starts a
// signal ends the process at once with its status, saying so on standard
// error; once the run has started the first is recorded as a run's; once
// the run has ended, a further SIGINT or SIGTERM ends the process with the
// run's own status (every file was written); and the handlers outlive the
// object, so that a signal as the process ends changes nothing. A child
// that goes on ends with 3.
TEST(InterruptSignals, TheProgramsOwnEndBeforeTheRunAndKeepTheRunsStatusAfterIt)
{
    using EScope = CInterruptSignals::EScope;
    enum EStep { Raise, Start, EndWith0, EndWith143, FailStart, Destroy };
    // clang-format off
    const struct { const char* name; std::vector<std::pair<EStep, int>> steps; int status; bool told; } cases[] = {
        {"SIGTERM before the run", {{Raise, SIGTERM}}, 143, true},
        {"SIGHUP before the run", {{Raise, SIGHUP}}, 129, true},
        {"SIGTERM after a start that failed", {{FailStart, SIGTERM}, {Raise, SIGTERM}}, 1, false},
        {"SIGHUP after a start that failed", {{FailStart, SIGHUP}, {Raise, SIGHUP}}, 1, false},
        {"SIGINT after a start that failed", {{FailStart, SIGINT}, {Raise, SIGINT}}, 1, false},
        {"SIGINT twice once it started", {{Start, 0}, {Raise, SIGINT}, {Raise, SIGINT}}, 130, false},
        {"SIGTERM twice after a complete run", {{Start, 0}, {EndWith0, 0}, {Raise, SIGTERM}, {Raise, SIGTERM}}, 0, false},
        {"SIGINT after a run SIGTERM stopped",
         {{Start, 0}, {Raise, SIGTERM}, {EndWith143, 0}, {Raise, SIGINT}}, 143, false},
        {"SIGHUP thrice as the process ends",
         {{Start, 0}, {EndWith0, 0}, {Destroy, 0}, {Raise, SIGHUP}, {Raise, SIGHUP}, {Raise, SIGHUP}}, 3, false},
        {"SIGINT twice as the process ends",
         {{Start, 0}, {EndWith0, 0}, {Destroy, 0}, {Raise, SIGINT}, {Raise, SIGINT}}, 0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int said[2];
        ASSERT_EQ(::pipe(said), 0);
        const std::optional<int> status = ChildExitStatus(
            [&c, &said] {
                AtTheirDefault();
                ::dup2(said[1], STDERR_FILENO);
                std::optional<CInterruptSignals> interrupts(std::in_place, EScope::Program);
                for (const auto& [step, signal] : c.steps) {
                    if (step == Raise)
                        std::raise(signal);
                    else if (step == Start)
                        interrupts->RunStarts();
                    else if (step == Destroy)
                        interrupts.reset();
                    else if (step == FailStart)
                        interrupts->RunEnded(1, false);
                    else
                        interrupts->RunEnded(step == EndWith0 ? 0 : 143, step != EndWith0);
                }
                return 3;
            },
            std::chrono::seconds(60));
        ::close(said[1]);
        char text[512] = {};
        const ssize_t got = ::read(said[0], text, sizeof(text) - 1);
        ::close(said[0]);
        EXPECT_EQ(status, c.status);
        const int raised = c.steps.front().second;
        EXPECT_EQ(std::string(text, std::max<ssize_t>(got, 0)),
                  c.told ? "Interrupted: " + CInterruptSignals::BeforeRunNotice(raised) + "\n" : "");
    }
    EXPECT_EQ(CInterruptSignals::BeforeRunNotice(SIGTERM),
              "SIGTERM received before any run point had started: Korvalis ends without running the batch.");
}

// A child forked from the program (a probe of the display) ends by a signal
// as by its default action, silently, and leaves its parent's run as it was.
TEST(InterruptSignals, AForkedChildEndsByTheSignalItself)
{
    const std::optional<int> status = ChildExitStatus(
        [] {
            AtTheirDefault();
            CInterruptSignals interrupts(CInterruptSignals::EScope::Program);
            const pid_t child = ::fork();
            if (child == 0) {
                std::raise(SIGTERM);
                ::_exit(1);
            }
            int ended = 0;
            if (child < 0 || ::waitpid(child, &ended, 0) != child)
                return 1;
            interrupts.RunStarts();
            return WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM && interrupts.Received() == 0 ? 3 : 2;
        },
        std::chrono::seconds(60));
    EXPECT_EQ(status, 3);
}

}  // namespace
