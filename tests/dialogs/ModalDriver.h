#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>

// Answers the modal dialogs a command opens: each time a new modal dialog is
// active, the action given for its caption runs on it. Keeps the captions in
// the order they came.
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
    QWidget* m_last = nullptr;
};
