#pragma once

#include "app/CBatchEndWatch.h"
#include "platform/CInterruptSignals.h"
#include "platform/CStandardErrorConsole.h"

#include <optional>

// What a command-line batch holds from its start to the end of the process:
// made before the application object, they outlive it, whose end waits on
// Qt's connection to the display. Destroyed in the reverse order: the end
// watch first, then the console, which writes what it still holds as the
// batch's status tells (FinishConsole: a signal meanwhile ends the process),
// then the signals' handlers (those of the program's own scope stay until
// the process has ended). The window's program holds its standard error's
// console here too, and no more.
struct SBatchLifetime {
    SBatchLifetime() = default;
    ~SBatchLifetime();

    SBatchLifetime(const SBatchLifetime&) = delete;
    SBatchLifetime& operator=(const SBatchLifetime&) = delete;

    // SIGINT, SIGTERM and SIGHUP, caught until the process ends.
    std::optional<CInterruptSignals> interrupts;
    // Standard error's lines of the program, made as it starts: the
    // batch's among them.
    std::optional<CStandardErrorConsole> standardError;
    std::optional<CBatchEndWatch> endWatch;
    // The batch's exit status, once its window has ended.
    std::optional<int> status;
};
