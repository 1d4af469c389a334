#pragma once

#include <csignal>
#include <string>

// Turns SIGINT, SIGTERM and SIGHUP into a request the program polls, so that
// an interrupted batch can stop as its Stop button stops it and finish the
// files it is writing: a batch whose terminal closes (SIGHUP) ends as one
// stopped by SIGTERM does.
//
// While an object lives, the first of these signals is only recorded (the
// handler stores the signal number in a lock-free atomic, nothing else);
// Received() returns it to the thread that polls. A SIGINT or SIGTERM after
// it ends the process at once with the status 128 + its number, once the
// temporary files being written are removed (COpenTemporaryFiles). A SIGHUP
// after it does nothing: a terminal that closes sends it more than once (the
// shell passes its own on to its jobs, and the system sends one to the
// terminal's foreground job as the session ends), and the first one already
// stops the run. The destructor puts the previous handlers back. One object
// at a time.
//
// A signal that the process was started with ignored stays ignored, as the
// system's own tools keep it: a command started with "&" from a script or a
// CI step starts with SIGINT ignored, so that the terminal's Ctrl+C reaches
// the foreground command only, and one started with nohup starts with SIGHUP
// ignored; no handler is installed for it, and the others are still caught.
class CInterruptSignals
{
public:
    CInterruptSignals();
    ~CInterruptSignals();

    CInterruptSignals(const CInterruptSignals&) = delete;
    CInterruptSignals& operator=(const CInterruptSignals&) = delete;

    // The first signal received (SIGINT, SIGTERM or SIGHUP), 0 while none
    // came.
    int Received() const;

    // The exit status of a process ended by the signal: 129 for SIGHUP, 130
    // for SIGINT, 143 for SIGTERM.
    static int ExitStatus(int signal) { return 128 + signal; }
    // "SIGINT", "SIGTERM", "SIGHUP", or "a signal".
    static const char* Name(int signal);
    // What the program says when the signal comes: the run stops at the end
    // of the electron under way.
    static std::string StoppingNotice(int signal);

private:
    struct sigaction m_previousInterrupt {
    };
    struct sigaction m_previousTerminate {
    };
    struct sigaction m_previousHangUp {
    };
};
