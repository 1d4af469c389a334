#pragma once

#include "platform/CRunDisplay.h"
#include "platform/SRunProgressSnapshot.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

// The run display of the main window. The worker calls it on its own thread
// (Attach on the thread that starts the run); every call reaches the window
// only as a signal that the window connects queued, so the worker never waits
// for the window.
//
// Progress is not pushed: the window's timer takes a snapshot of the worker's
// progress record when it changed. Detach takes the last snapshot and lets go
// of the record, which may be freed right afterwards.
//
// With an echo (the console display of a command-line batch) every call also
// goes there; errors then go there only, so that a batch never waits on a box.
class CWindowRunDisplay : public QObject, public CRunDisplay
{
    Q_OBJECT

public:
    explicit CWindowRunDisplay(QObject* parent = nullptr);

    void SetEcho(CRunDisplay* echo);
    CRunDisplay* Echo() const { return m_echo; }

    void Attach(const CRunProgress& progress) override;
    void Detach() override;
    void ShowStatus(const std::string& status) override;
    void ShowRun(const std::string& label, int run, int runCount) override;
    void ShowProgress() override;
    void ShowError(const std::string& message, const std::string& caption) override;

    // On the window's thread: the progress to draw, when it changed since the
    // last snapshot taken (always, when forced); the last one of the run
    // after Detach; nothing when there is nothing new.
    std::optional<SRunProgressSnapshot> TakeSnapshot(bool force = false);

signals:
    void StatusShown(const QString& status);
    void RunShown(const QString& label, int run, int runCount);
    // Asks for one redraw of the progress now.
    void ProgressRequested();
    void ErrorShown(const QString& message, const QString& caption);

private:
    CRunDisplay* m_echo = nullptr;

    std::mutex m_mutex;
    const CRunProgress* m_progress = nullptr;
    std::uint64_t m_drawnVersion = 0;
    bool m_drawnAny = false;
    std::optional<SRunProgressSnapshot> m_final;
};
