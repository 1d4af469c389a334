#pragma once

#include <string>

class CRunProgress;

// What the worker of a batch tells its user, whoever shows it: the console
// (CConsoleRunDisplay) or the main window's status rows and messages. The
// worker calls these on its own thread; an implementation must not block it
// for long and must not call back into the worker.
//
// The progress after each electron is not pushed through here: the worker
// publishes it in a CRunProgress, which the display reads on its own pace
// (at most twice a second) between Attach and Detach. ShowProgress asks for
// one draw now, at the end of each run point's electrons.
class CRunDisplay
{
public:
    virtual ~CRunDisplay() = default;

    // The batch starts; progress stays valid until Detach.
    virtual void Attach(const CRunProgress& progress) = 0;
    // The batch has ended; the progress record is no longer read afterwards.
    virtual void Detach() = 0;

    // "Init Thread", "Init Simulation", "Simulation", "Compute Result", "End Simulation".
    virtual void ShowStatus(const std::string& status) = 0;
    // The label of the run point that starts, its number (from 1) and the count.
    virtual void ShowRun(const std::string& label, int run, int runCount) = 0;
    // Draws the progress now, whatever the pace.
    virtual void ShowProgress() = 0;
    // An error met by the run; the run goes on without waiting for the user.
    virtual void ShowError(const std::string& message, const std::string& caption) = 0;
};
