#pragma once

#include <chrono>

class CConsoleRunDisplay;
class CInterruptSignals;

// The end of a batch's console, as the process is about to end with the
// batch's exit status: the console's writer may wait on standard error for
// ever (a pipe that nobody reads, a terminal held by Ctrl+S).
//  - Where a signal stopped the run (CInterruptSignals::StoppedTheRun:
//    status is the stop's, that signal's or 1 where files were lost), the
//    console has StopConsoleLimit to write what it still holds; past that
//    the process ends at once with status, and what was not written is
//    lost: a stop must end the process, whatever reads its standard error.
//  - Otherwise the end waits as long as the console writes, as any
//    program's end waits on its output; a SIGINT, SIGTERM or SIGHUP
//    meanwhile ends the process at once with status, the batch's own (every
//    file was written), and what the console still held is lost.
// Returns once the console has written everything given.
void FinishConsole(CConsoleRunDisplay& console, const CInterruptSignals& signals, int status);

// The console's time after a stop.
inline constexpr std::chrono::milliseconds StopConsoleLimit{2000};
