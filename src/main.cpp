// The program's entry. Without arguments: the main window. With arguments:
// the configuration files they name run as a batch inside the window, which
// closes when the batch ends; status, progress and errors also go to standard
// error, and the exit status tells whether every run point ran. Qt takes no
// options from the command line (QT_QPA_PLATFORM and Qt's other variables
// still act).
//
// A build without the window (KORVALIS_GUI off) runs the batch on the
// console alone.

#ifdef KORVALIS_NO_GUI

#include "platform/CInterruptSignals.h"
#include "platform/CStandardErrorConsole.h"
#include "platform/FinishConsole.h"
#include "platform/IgnoreWriteSignals.h"
#include "platform/OpenClosedStandardStreams.h"
#include "run/CSimulationSession.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    OpenClosedStandardStreams();
    // Caught from here until the process has ended: before the run starts,
    // a signal ends the program at once.
    std::optional<CInterruptSignals> interrupts;
    if (argc >= 2)
        interrupts.emplace(CInterruptSignals::EScope::Program);
    IgnoreWriteSignals();
    if (argc < 2) {
        std::cerr << "This build has no window. Run a batch by naming its configuration files:\n"
                     "  korvalis file.kvc ...\n";
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // From here on no thread but the console's writer waits on standard error.
    CStandardErrorConsole standardError;
    CConsoleRunDisplay& display = standardError.Console();
    CSimulationSession session;
    interrupts->RunStarts();
    const int status = session.RunCommandLine(arguments, display, &*interrupts);
    FinishConsole(display, *interrupts, status);
    CInterruptSignals::WaitWhileEnding();
    return status;
}

#else

#include "app/CGuardedApplication.h"
#include "app/CPlatformStart.h"
#include "app/HeadlessPlatform.h"
#include "app/QtMessagesToConsole.h"
#include "app/RunProgram.h"
#include "app/SBatchLifetime.h"
#include "platform/IgnoreWriteSignals.h"
#include "platform/OpenClosedStandardStreams.h"
#include "platform/PrintableText.h"

#include <QLoggingCategory>

#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    OpenClosedStandardStreams();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A batch's signals, console and end watch outlive the application
    // object, whose end waits on the display: a batch ends in a bounded time
    // whatever its display does, and a signal is acted on until the process
    // ends. Its signals are caught from here on: before the run starts, one
    // ends the program at once.
    SBatchLifetime batchLifetime;
    if (!arguments.empty())
        batchLifetime.interrupts.emplace(CInterruptSignals::EScope::Program);
    IgnoreWriteSignals();
    // The windows' trace texts are for a developer: QT_LOGGING_RULES shows them.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // Before the application object, and before any thread (the probes
    // fork): a batch where no display answers, or Qt has no plug-in for the
    // platform, still runs, on the offscreen platform; the window says it
    // needs a display.
    std::ostringstream platformLines;
    const bool platformReady = PrepareHeadlessPlatform(!arguments.empty(), platformLines);
    // From here on no thread but the console's writer waits on standard
    // error, Qt's messages included: a batch's console, and the window's.
    batchLifetime.standardError.emplace();
    SendQtMessagesToConsole();
    std::cerr << platformLines.str();
    if (!platformReady) {
        // Said so: a signal now ends the program with the failure's status.
        if (batchLifetime.interrupts)
            batchLifetime.interrupts->RunEnded(1, false);
        return 1;
    }
    // Every argument is the program's: Qt sees the program's name alone, so
    // that none of its options (-style, -platform, -reverse ...) is taken out
    // of the arguments before they are checked, or acted on. The batch names
    // each argument it does not run, as the console build does.
    int qtArgumentCount = 1;
    char* qtArguments[] = {argv[0], nullptr};
    // Qt starts its platform once, as the application object is made and as
    // the window shows; where it does not start after all, a batch starts
    // again offscreen and the window says it needs a display. A crash, or the
    // process's end, is taken for Qt's start until the application object
    // exists.
    CPlatformStart platformStart(!arguments.empty(), argv, std::cerr);
    CGuardedApplication application(qtArgumentCount, qtArguments);
    platformStart.ApplicationMade();
    try {
        return RunProgram(application, arguments, &platformStart, &batchLifetime);
    } catch (const std::exception& error) {
        std::cerr << "Korvalis stopped: " << PrintableText(error.what()) << std::endl;
    }
    return 1;
}

#endif
