#pragma once

#include <string>
#include <vector>

class CGuardedApplication;
class CPlatformStart;
struct SBatchLifetime;

// The windowed program once its application object exists. Without
// arguments: the main window until the user closes it. With arguments: the
// main window runs them as a batch (see TFMain::StartCommandLineBatch) and
// closes when it ends; status, progress and errors also go to standard error.
//
// A start-up that fails (the folder set or the default configuration file
// cannot be made) is reported and ends the program. Messages go to a box
// only without arguments and with a display; otherwise to standard error.
// Without arguments and without a display there is no window to show: the
// program says so. Returns the exit status: 0, 1 after a failed start-up or
// batch, 2 for a window without a display.
//
// start, when given, watches Qt's start of its platform until the window is
// shown (CPlatformStart). A batch's end is kept where its display stops
// answering once the run has ended (CBatchEndWatch) or goes away while it
// runs (CDisplayLossWatch): the run is stopped as a signal stops it and the
// run point cut named. Where the X server goes away after Qt's start and
// before the batch has started, the batch starts again offscreen, as where
// Qt's start fails (through start; without it the program says that the
// batch did not run, and ends with the status 1). A SIGINT, SIGTERM or
// SIGHUP stops the run on a thread of its own, whatever the window's thread
// is doing; once the run has ended, it ends the program at once
// (CBatchEndWatch).
//
// lifetime, when given, holds what a batch keeps until the process ends
// (SBatchLifetime): made before the application object, it outlives it, and
// so covers the program's teardown after the window has ended too; signals
// it caught already (the program's own, since its start) are handed to the
// run as the batch starts. Without it they end with the call.
int RunProgram(CGuardedApplication& application, const std::vector<std::string>& arguments,
               CPlatformStart* start = nullptr, SBatchLifetime* lifetime = nullptr);
