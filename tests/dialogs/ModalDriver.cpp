/*
 * A 5 ms timer polls for the active modal dialog and handles each visible one once: it records the
 * caption, then runs the action for that caption, or rejects the dialog when no action is given.
 */
#include "ModalDriver.h"

#include <QApplication>

CModalDriver::CModalDriver(std::map<QString, Action> actions) : m_actions(std::move(actions))
{
    connect(&m_timer, &QTimer::timeout, this, &CModalDriver::Poll);
    m_timer.start(5);
}

void CModalDriver::Poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
        return;
    // A QPointer turns null when its dialog is destroyed, so a new dialog allocated at the same
    // address is not taken for one already handled.
    for (const QPointer<QDialog>& handled : m_handled)
        if (handled == dialog)
            return;
    m_handled.emplace_back(dialog);
    m_seen << dialog->windowTitle();
    const auto action = m_actions.find(dialog->windowTitle());
    if (action != m_actions.end())
        action->second(*dialog);
    else
        dialog->reject();
}
