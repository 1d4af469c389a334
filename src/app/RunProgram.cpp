#include "app/RunProgram.h"

#include "app/CGuardedApplication.h"
#include "app/HeadlessPlatform.h"
#include "app/TFMain.h"
#include "forms/CGenFunctionForm.h"
#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/PrintableText.h"

#include <QGuiApplication>

#include <iostream>
#include <unistd.h>

namespace {

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

int RunProgram(CGuardedApplication& application, const std::vector<std::string>& arguments)
{
    const bool batch = !arguments.empty();
    if (!batch && !HasDisplay()) {
        // The window would run where nobody can see or close it.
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

    // Outlives the window: a batch's worker talks to it until the window is gone.
    CConsoleRunDisplay console(std::cerr, isatty(STDERR_FILENO) != 0);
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
    if (!batch)
        return application.exec();

    // The first SIGINT or SIGTERM stops the batch as Stop does; a second one
    // ends the program at once.
    const CInterruptSignals interrupts;
    window.SetInterruptPoll([&interrupts] { return interrupts.Received(); });
    window.StartCommandLineBatch(arguments, &console);
    application.exec();
    return window.CommandLineExitStatus();
}
