#pragma once

#include "app/CBatchEndWatch.h"
#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"

#include <optional>

// What a command-line batch holds from its start to the end of the process:
// made before the application object, they outlive it, whose end waits on
// Qt's connection to the display. Destroyed in the reverse order: the end
// watch first, then the console (which writes what it still holds), then
// the signals' handlers.
struct SBatchLifetime {
    // SIGINT, SIGTERM and SIGHUP, caught until the process ends.
    std::optional<CInterruptSignals> interrupts;
    // Standard error's lines of the batch.
    std::optional<CConsoleRunDisplay> console;
    std::optional<CBatchEndWatch> endWatch;
};
