#include "app/QtMessagesToConsole.h"

#include "platform/CStandardErrorConsole.h"

#include <QString>

#include <iostream>

namespace {

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // As Qt's own handler: nothing where the pattern gives nothing.
    if (const QString line = qFormatLogMessage(type, context, text); !line.isNull())
        std::cerr << line.toLocal8Bit().constData() << std::endl;
    // Qt ends the process once the handler returns.
    if (type == QtFatalMsg)
        CStandardErrorConsole::WriteOut();
}

}  // namespace

void SendQtMessagesToConsole() { qInstallMessageHandler(OnMessage); }
