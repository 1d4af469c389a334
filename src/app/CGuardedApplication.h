#pragma once

#include <QApplication>
#include <QString>

// The application object of the windowed program. An exception that escapes
// an event handler is caught where the event loop dispatches it: it goes to
// standard error and, where boxes are allowed, to one error box shown once
// the handler has returned; the program carries on. While such a box is
// shown, further ones only go to standard error.
class CGuardedApplication : public QApplication
{
    Q_OBJECT

public:
    CGuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // False: errors go to standard error only (a batch, or no display).
    void SetBoxesAllowed(bool allowed) { m_boxesAllowed = allowed; }
    bool BoxesAllowed() const { return m_boxesAllowed; }

    // Standard error, and a box when allowed.
    void ReportError(const QString& text);

private:
    bool m_boxesAllowed = true;
    bool m_boxShown = false;
};
