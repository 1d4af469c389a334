/*
 * Every event the application dispatches passes through notify, so an exception from any handler
 * becomes a report and the program carries on. ReportError writes each report to standard error
 * and queues at most one box at a time through the event loop.
 */
#include "app/CGuardedApplication.h"

#include "forms/CGenFunctionForm.h"
#include "platform/PrintableText.h"

#include <QTimer>

#include <exception>
#include <iostream>

CGuardedApplication::CGuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Korvalis"));
}

bool CGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("An unexpected error stopped the last command: %1")
                        .arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        ReportError(QStringLiteral("An unexpected error stopped the last command."));
    }
    // Reached only after a caught exception, so the event counts as not handled.
    return false;
}

void CGuardedApplication::ReportError(const QString& text)
{
    std::cerr << PrintableText(text.toLocal8Bit().toStdString()) << std::endl;
    if (!m_boxesAllowed || m_boxShown)
        return;
    m_boxShown = true;
    // Shown from the event loop, once the failed handler has unwound.
    QTimer::singleShot(0, this, [this, text]() {
        GenFunctionForm().ShowError(text, QStringLiteral("Error"));
        // Cleared only once ShowError has returned, so reports made meanwhile reach standard error
        // alone.
        m_boxShown = false;
    });
}
