#include "app/SBatchLifetime.h"

#include "platform/FinishConsole.h"

SBatchLifetime::~SBatchLifetime()
{
    endWatch.reset();
    if (console && interrupts && status)
        FinishConsole(*console, *interrupts, *status);
}
