/*
 * Flushes the console before the process ends, ending it at once with status if the stop's time
 * runs out or a signal arrives.
 */
#include "platform/FinishConsole.h"

#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/CInterruptWatch.h"

void FinishConsole(CConsoleRunDisplay& console, const CInterruptSignals& signals, int status)
{
    if (signals.StoppedTheRun()) {
        if (!console.Flush(StopConsoleLimit))
            CInterruptSignals::EndProcess(status);
        return;
    }
    // Flushing in slices of the watch's interval lets a signal end the process within one
    // interval.
    while (!console.Flush(CInterruptWatch::Interval))
        if (signals.Received() != 0)
            CInterruptSignals::EndProcess(status);
}
