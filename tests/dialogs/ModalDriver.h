#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

// Answers the modal dialogs a command opens: once for each modal dialog that
// becomes active, the action given for its caption runs on it (a dialog
// without an action is closed with Escape's reaction). Keeps the captions in
// the order they came. An action may open a nested dialog from a zero timer;
// the driver answers that one too.
class CModalDriver : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QDialog&)>;

    explicit CModalDriver(std::map<QString, Action> actions);

    QStringList m_seen;

private:
    void Poll();

    std::map<QString, Action> m_actions;
    QTimer m_timer;
    std::vector<QPointer<QDialog>> m_handled;
};
