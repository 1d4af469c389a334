#include "app/CWindowRunDisplay.h"
#include "platform/CRunProgress.h"

#include <QSignalSpy>
#include <QtTest>

#include <string>
#include <vector>

namespace {

// Records what reaches the console of a batch.
class CEcho : public CRunDisplay
{
public:
    void Attach(const CRunProgress&) override { calls.push_back("attach"); }
    void Detach() override { calls.push_back("detach"); }
    void ShowStatus(const std::string& s) override { calls.push_back("status " + s); }
    void ShowRun(const std::string& l, int, int) override { calls.push_back("run " + l); }
    void ShowProgress() override { calls.push_back("progress"); }
    void ShowError(const std::string& m, const std::string&) override { calls.push_back("error " + m); }
    std::vector<std::string> calls;
};

}  // namespace

// The window's run display: progress read only when it changed, the last
// snapshot kept once the record is let go, errors of a batch on its console.
class WindowRunDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void snapshots()
    {
        CWindowRunDisplay display;
        QVERIFY(!display.TakeSnapshot());
        QSignalSpy redraws(&display, &CWindowRunDisplay::ProgressRequested);
        {
            CRunProgress progress;
            progress.Start(2);
            display.Attach(progress);
            QVERIFY(display.TakeSnapshot());
            QVERIFY(!display.TakeSnapshot());
            QVERIFY(display.TakeSnapshot(true));
            progress.SetRun(1);
            progress.Publish(250, 0.3, 0.01);
            const auto seen = display.TakeSnapshot();
            QVERIFY(seen);
            QCOMPARE(seen->m_progress, 250);
            progress.Publish(1000, 0.31, 0.01);
            display.Detach();
            QCOMPARE(redraws.size(), 1);
        }
        // The record is gone; its last state is drawn once, and on request.
        const auto last = display.TakeSnapshot();
        QVERIFY(last);
        QCOMPARE(last->m_progress, 1000);
        QCOMPARE(last->m_run, 1);
        QVERIFY(!display.TakeSnapshot());
        // The worker's destructor detaches once more: nothing changes.
        display.Detach();
        QCOMPARE(redraws.size(), 1);
    }

    void echo()
    {
        CWindowRunDisplay display;
        QSignalSpy errors(&display, &CWindowRunDisplay::ErrorShown);
        QSignalSpy statuses(&display, &CWindowRunDisplay::StatusShown);
        display.ShowError("lost", "Error");
        QCOMPARE(errors.size(), 1);

        CEcho echo;
        display.SetEcho(&echo);
        CRunProgress progress;
        display.Attach(progress);
        display.ShowStatus("Simulation");
        display.ShowRun("cu", 1, 1);
        display.ShowError("lost again", "Error");
        display.ShowProgress();
        display.Detach();
        QCOMPARE(echo.calls, (std::vector<std::string>{"attach", "status Simulation", "run cu", "error lost again",
                                                       "progress", "detach"}));
        // A batch's errors go to its console only: no box waits for a user.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(statuses.size(), 1);
    }
};

QTEST_MAIN(WindowRunDisplayTest)
#include "tst_WindowRunDisplay.moc"
