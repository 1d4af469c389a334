#include "platform/FinishConsole.h"

#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/CInterruptWatch.h"

#include <unistd.h>

void FinishConsole(CConsoleRunDisplay& console, const CInterruptSignals& signals, int status)
{
    const int stoppedBy = signals.Received();
    if (stoppedBy != 0 && status == CInterruptSignals::ExitStatus(stoppedBy)) {
        if (!console.Flush(StopConsoleLimit))
            ::_exit(status);
        return;
    }
    while (!console.Flush(CInterruptWatch::Interval))
        if (signals.Received() != 0)
            ::_exit(status);
}
