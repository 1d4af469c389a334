#include "app/RunProgram.h"

#include "app/CBatchEndWatch.h"
#include "app/CDisplayLossWatch.h"
#include "app/CGuardedApplication.h"
#include "app/CPlatformStart.h"
#include "app/DisplayProbe.h"
#include "app/HeadlessPlatform.h"
#include "app/SBatchLifetime.h"
#include "app/TFMain.h"
#include "forms/CGenFunctionForm.h"
#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/CStallWatch.h"
#include "platform/CStandardErrorConsole.h"
#include "platform/PrintableText.h"

#include <QGuiApplication>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Whether the display of the platform answers the window now: the window's
// thread has not waited in one call for CBatchEndWatch::Limit (a display
// that answers new connections may still hold the window's), and the display
// answers a new connection within a few seconds; none where the platform's
// display cannot be asked so. Made on the window's thread.
std::function<bool()> DisplayAnswersNow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const auto stalled = std::make_shared<std::atomic<bool>>(false);
    const auto watch = std::make_shared<CStallWatch>(CStallWatch::CurrentThreadId(), CBatchEndWatch::Limit,
                                                     [stalled] { *stalled = true; });
    return [display = qEnvironmentVariable("DISPLAY").toStdString(), stalled, watch] {
        return !*stalled && XDisplayAnswersOnThread(display.c_str());
    };
}

// A message of the start-up: in a box where boxes are allowed, else on
// standard error.
void Tell(const CGuardedApplication& application, const QString& text, const QString& caption,
          CMessageBox::Icon icon)
{
    if (application.BoxesAllowed())
        GenFunctionForm().ShowMessage(text, caption, icon);
    else
        std::cerr << caption.toLocal8Bit().constData() << ": " << PrintableText(text.toLocal8Bit().toStdString())
                  << std::endl;
}

// Makes the window's forms, telling what failed or warned as they were made;
// false when the program cannot start.
bool CreateForms(const CGuardedApplication& application, TFMain& window)
{
    QString failure;
    std::vector<std::string> warnings;
    if (!window.FormCreate(&failure, &warnings)) {
        Tell(application, QStringLiteral("Korvalis can not start: %1").arg(failure), QStringLiteral("Error"),
             CMessageBox::Icon::Error);
        return false;
    }
    for (const std::string& warning : warnings)
        Tell(application, QString::fromStdString(warning), QStringLiteral("Warning"),
             CMessageBox::Icon::Exclamation);
    return true;
}

// What a batch holds until the process ends, made as it starts: the
// signals, caught from here on where the program has not caught them since
// its start, the console, where the program has not made it as it started
// (over what std::cerr writes to now), and the end watch, whose lines go
// through the console (in their place among its lines) before it ends the
// process.
void StartBatchLifetime(SBatchLifetime& kept, const std::string& display)
{
    const CInterruptSignals& interrupts = kept.interrupts ? *kept.interrupts : kept.interrupts.emplace();
    CConsoleRunDisplay& console =
        kept.standardError ? kept.standardError->Console() : kept.standardError.emplace(std::cerr.rdbuf()).Console();
    const auto say = [&console](const std::string& line) {
        console.ShowError(line, "");
        console.Flush(CStandardErrorConsole::LastLinesLimit);
    };
    kept.endWatch.emplace(display, DisplayAnswersNow(), say, [&interrupts] { return interrupts.Received(); });
}

// The display went away before the batch started: where nothing of it has
// run, the batch starts again offscreen; returns the exit status where it
// cannot, having said that the batch did not run, for the process to end
// at once. A signal that came meanwhile is not lost in a new start: the
// batch does not run.
int EndBeforeBatch(CPlatformStart* start, const std::string& display, const CInterruptSignals& interrupts)
{
    const std::string lost = "The display (" + display + ") went away before the batch started";
    int status = 1;
    if (const int signal = interrupts.Received(); signal != 0) {
        std::cerr << lost << ", and " << CInterruptSignals::Name(signal) << " came: the batch did not run."
                  << std::endl;
        status = CInterruptSignals::ExitStatus(signal);
    } else {
        if (start != nullptr)
            start->RunOffscreenInstead(lost);
        std::cerr << lost << ": the batch did not run." << std::endl;
    }
    CStandardErrorConsole::WriteOut();
    return status;
}

// The window running the command-line batch until it closes.
int RunBatchWindow(CGuardedApplication& application, TFMain& window, const std::vector<std::string>& arguments,
                   SBatchLifetime& kept)
{
    // The first signal stops the batch as Stop does; once the run has ended,
    // the end watch acts on it.
    CInterruptSignals& interrupts = *kept.interrupts;
    interrupts.RunStarts();
    window.SetInterruptPoll([&interrupts] { return interrupts.Received(); });
    window.StartCommandLineBatch(arguments, &kept.standardError->Console());
    application.exec();
    return window.CommandLineExitStatus();
}

}  // namespace

int RunProgram(CGuardedApplication& application, const std::vector<std::string>& arguments, CPlatformStart* start,
               SBatchLifetime* lifetime)
{
    const bool batch = !arguments.empty();
    if (!batch && !HasDisplay()) {
        // The window would run where nobody can see or close it.
        if (start != nullptr)
            start->Started();
        std::cerr << WindowNeedsDisplayText;
        return 2;
    }
    application.SetBoxesAllowed(!batch);
    // Made before the window, whose worker talks to the console until the
    // window is gone (which waits for a worker still going).
    SBatchLifetime own;
    SBatchLifetime& kept = lifetime != nullptr ? *lifetime : own;
    const std::string display = DisplayOfPlatform(QGuiApplication::platformName().toLower().toStdString());
    if (batch)
        StartBatchLifetime(kept, display);
    TFMain window;
    // From here on a display that goes away stops the run, or has a batch
    // that has not started yet start again offscreen.
    std::atomic<bool> batchStarted{false};
    std::optional<CDisplayLossWatch> lossWatch;
    if (batch)
        lossWatch.emplace([&] {
            if (!batchStarted)
                return EndBeforeBatch(start, display, *kept.interrupts);
            const int status = window.EndForLostDisplay(display);
            CStandardErrorConsole::WriteOut();
            return status;
        });
    if (!CreateForms(application, window)) {
        // Said so: a signal now ends the program with the failure's status.
        if (batch)
            kept.interrupts->RunEnded(1, false);
        return 1;
    }
    window.show();
    if (start != nullptr)
        start->Started();
    if (!batch)
        return application.exec();
    // Broken as the window was shown, where Qt has not met it yet.
    if (lossWatch->Broken())
        CInterruptSignals::EndProcess(EndBeforeBatch(start, display, *kept.interrupts));
    batchStarted = true;
    window.SetOnRunEnded([&kept](int status, bool stopped) {
        kept.interrupts->RunEnded(status, stopped);
        kept.endWatch->RunEnded(status, stopped);
    });
    const int status = RunBatchWindow(application, window, arguments, kept);
    kept.interrupts->RunEnded(status, window.StoppedBySignal());
    kept.endWatch->WindowEnded(status);
    kept.status = status;
    // A second signal's handler has settled the status where it is ending
    // the program.
    CInterruptSignals::WaitWhileEnding();
    return status;
}
