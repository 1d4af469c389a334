#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

// Turns SIGINT, SIGTERM and SIGHUP into a request the program polls, so that
// an interrupted batch can stop as its Stop button stops it and finish the
// files it is writing: a batch whose terminal closes (SIGHUP) ends as one
// stopped by SIGTERM does.
//
// While the run goes, the first of these signals is only recorded (the
// handler stores the signal number in a lock-free atomic, nothing else);
// Received() returns it to the thread that polls. A SIGINT or SIGTERM after
// it ends the process at once, once the temporary files being written are
// removed (COpenTemporaryFiles), with the status 128 + its number, or, once
// the run has ended (RunEnded), with the run's own status: every file was
// written, and a script that read 143 would take a complete batch for cut
// short. The status is settled as the handler starts: what its ending then
// cancels on other threads changes it no more, and a thread that would end
// the process meanwhile, or tell what the ending cancelled, waits for the
// handler instead (EndingAtOnce, WaitWhileEnding, EndProcess). A SIGHUP
// after it does nothing: a terminal that closes sends it more than once
// (the shell passes its own on to its jobs, and the system sends one to the
// terminal's foreground job as the session ends), and the first one already
// stops the run. One object at a time.
//
// The program's own object (EScope::Program) is made first thing in main,
// before the batch has anything to stop: until RunStarts, a signal ends the
// process at once with the status 128 + its number, saying so in one line
// on standard error (BeforeRunNotice), or, where the start failed and said
// so (RunEnded before RunStarts), with that status. Its handlers stay until
// the process has ended: its destructor leaves them, so that a signal while
// the process ends (its last lines written, its objects destroyed) changes
// neither its status nor anything it wrote. An object of the run's scope
// records from the start, and its destructor puts the previous handlers
// back.
//
// A signal that the process was started with ignored stays ignored, as the
// system's own tools keep it: a command started with "&" from a script or a
// CI step starts with SIGINT ignored, so that the terminal's Ctrl+C reaches
// the foreground command only, and one started with nohup starts with SIGHUP
// ignored; no handler is installed for it, and the others are still caught.
// A child the process forks (a probe of the display) ends by a signal as it
// would by default.
class CInterruptSignals
{
public:
    enum class EScope { Run, Program };

    explicit CInterruptSignals(EScope scope = EScope::Run);
    ~CInterruptSignals();

    CInterruptSignals(const CInterruptSignals&) = delete;
    CInterruptSignals& operator=(const CInterruptSignals&) = delete;

    // From here on the first signal is recorded for the run to poll. Where a
    // signal came first, its handler is ending the process: the call does
    // not return.
    void RunStarts();
    // The run has ended with status, every file it writes written: a
    // further SIGINT or SIGTERM ends the process with that status.
    // stopped: the first signal stopped the run, and status is the stop's
    // (128 + the signal, or 1 where the run lost files). Before RunStarts:
    // the start failed, and any signal ends the process with status.
    void RunEnded(int status, bool stopped);

    // The first signal received (SIGINT, SIGTERM or SIGHUP), 0 while none
    // came.
    int Received() const;
    // Whether the first signal stopped the run, as RunEnded was told: one
    // that came after it finds no run to stop.
    bool StoppedTheRun() const;

    // Whether a handler is ending the process at once (a second signal, or
    // one before the run): it has settled the status.
    static bool EndingAtOnce();
    // Returns where no handler is ending the process; otherwise waits for
    // it to end the process.
    static void WaitWhileEnding();
    // Ends the process with status (_exit), or waits for the handler that
    // is ending it with its own.
    [[noreturn]] static void EndProcess(int status);

    // The exit status of a process ended by the signal: 129 for SIGHUP, 130
    // for SIGINT, 143 for SIGTERM.
    static int ExitStatus(int signal) { return 128 + signal; }
    // "SIGINT", "SIGTERM", "SIGHUP", or "a signal".
    static const char* Name(int signal);
    // What the program says when the signal comes: the run stops at the end
    // of the electron under way.
    static std::string StoppingNotice(int signal);
    // What the program says when the signal comes before the run has
    // started: it ends without running a run point.
    static std::string BeforeRunNotice(int signal);

private:
    const EScope m_scope;
    struct sigaction m_previousInterrupt {
    };
    struct sigaction m_previousTerminate {
    };
    struct sigaction m_previousHangUp {
    };
};
