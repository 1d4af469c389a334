#include "platform/FinishConsole.h"

#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/CInterruptWatch.h"

#include <unistd.h>

void FinishConsole(CConsoleRunDisplay& console, const CInterruptSignals& signals, int status)
{
    if (signals.StoppedTheRun()) {
        if (!console.Flush(StopConsoleLimit))
            ::_exit(status);
        return;
    }
    while (!console.Flush(CInterruptWatch::Interval))
        if (signals.Received() != 0)
            ::_exit(status);
}
