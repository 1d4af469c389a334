// Command-line entry: korvalis file.kvc ... runs the configuration files as a
// batch in the current folder; status, progress and errors go to standard error.

#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "run/CSimulationSession.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "The window is not built yet. Run a batch by naming its configuration files:\n"
                     "  korvalis file.kvc ...\n";
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CConsoleRunDisplay display(std::cerr, isatty(STDERR_FILENO) != 0);
    CSimulationSession session;
    const CInterruptSignals interrupts;
    return session.RunCommandLine(arguments, display, &interrupts);
}
