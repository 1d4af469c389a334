#include "app/RunProgram.h"

#include "app/CBatchEndWatch.h"
#include "app/CDisplayLossWatch.h"
#include "app/CGuardedApplication.h"
#include "app/CPlatformStart.h"
#include "app/DisplayProbe.h"
#include "app/HeadlessPlatform.h"
#include "app/TFMain.h"
#include "forms/CGenFunctionForm.h"
#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/CStallWatch.h"
#include "platform/PrintableText.h"

#include <QGuiApplication>

#include <atomic>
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

// The window running the command-line batch until it closes. Where the
// display goes away while the run goes, the run is stopped and the program
// ends (CDisplayLossWatch).
int RunBatchWindow(CGuardedApplication& application, TFMain& window, const std::vector<std::string>& arguments,
                   CConsoleRunDisplay& console, const std::string& display)
{
    const CDisplayLossWatch lossWatch([&window, &display] { return window.EndForLostDisplay(display); });
    // The first SIGINT or SIGTERM stops the batch as Stop does; a second one
    // ends the program at once.
    const CInterruptSignals interrupts;
    window.SetInterruptPoll([&interrupts] { return interrupts.Received(); });
    window.StartCommandLineBatch(arguments, &console);
    application.exec();
    return window.CommandLineExitStatus();
}

}  // namespace

int RunProgram(CGuardedApplication& application, const std::vector<std::string>& arguments, CPlatformStart* start,
               std::optional<CBatchEndWatch>* endWatch)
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
    const auto tell = [&application](const QString& text, const QString& caption, CMessageBox::Icon icon) {
        if (application.BoxesAllowed())
            GenFunctionForm().ShowMessage(text, caption, icon);
        else
            std::cerr << caption.toLocal8Bit().constData() << ": " << PrintableText(text.toLocal8Bit().toStdString())
                      << std::endl;
    };

    // Both outlive the window: a batch's worker talks to them until the
    // window is gone, which waits for a worker still going.
    CConsoleRunDisplay console(std::cerr, isatty(STDERR_FILENO) != 0);
    const std::string display = DisplayOfPlatform(QGuiApplication::platformName().toLower().toStdString());
    std::optional<CBatchEndWatch> ownEndWatch;
    std::optional<CBatchEndWatch>& watch = endWatch != nullptr ? *endWatch : ownEndWatch;
    if (batch)
        watch.emplace(display, DisplayAnswersNow(), std::cerr);
    TFMain window;
    QString failure;
    std::vector<std::string> warnings;
    if (!window.FormCreate(&failure, &warnings)) {
        tell(QStringLiteral("Korvalis can not start: %1").arg(failure), QStringLiteral("Error"),
             CMessageBox::Icon::Error);
        return 1;
    }
    for (const std::string& warning : warnings)
        tell(QString::fromStdString(warning), QStringLiteral("Warning"), CMessageBox::Icon::Exclamation);

    window.show();
    if (start != nullptr)
        start->Started();
    if (!batch)
        return application.exec();
    window.SetOnRunEnded([&watch](int status) { watch->RunEnded(status); });
    const int status = RunBatchWindow(application, window, arguments, console, display);
    watch->WindowEnded(status);
    return status;
}
