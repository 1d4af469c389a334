/*
 * Ends the batch's holdings: the end watch first, then the console's last output.
 */
#include "app/SBatchLifetime.h"

#include "platform/FinishConsole.h"

SBatchLifetime::~SBatchLifetime()
{
    endWatch.reset();
    if (standardError && interrupts && status)
        FinishConsole(standardError->Console(), *interrupts, *status);
}
