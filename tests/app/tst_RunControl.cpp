#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "ModalDriver.h"
#include "ResultTreeItems.h"

#include "app/CStatusRow.h"
#include "options/SpecimenDepth.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <functional>
#include <string_view>

namespace {

enum class State { Idle, Running, Paused };

// Whether a control is enabled and shown.
struct SLook {
    bool enabled;
    bool visible;
    bool operator==(const SLook&) const = default;
};

SLook Look(const QAction* action) { return {action->isEnabled(), action->isVisible()}; }

int ItemCount(QTreeWidget& tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    return count;
}
// Widgets of a window that is shown.
SLook Look(const QWidget* widget) { return {widget->isEnabled(), widget->isVisible()}; }

// The seconds of "Elapsed Time: h:m:s".
int ElapsedSeconds(const TFMain& window)
{
    const QStringList parts = LowerStatusRow(window)->Text(3).section(' ', 2).split(':');
    return parts.size() == 3 ? (parts[0].toInt() * 60 + parts[1].toInt()) * 60 + parts[2].toInt() : -1;
}

// Serves events for the time given.
void Serve(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QTest::qWait(50);
}

}  // namespace

// Run, Pause and Stop over real short runs, the states of the commands they
// leave, and closing the window while a run goes.
class RunControlTest : public QObject
{
    Q_OBJECT

private:
    // Every control whose state follows the run, with its look in the idle
    // state (after a run has ended) and while a run goes, paused or not.
    struct SControl {
        const char* name;
        std::function<SLook(TFMain&)> look;
        SLook idle;
        SLook running;
    };

    static std::vector<SControl> Controls()
    {
        const SLook on{true, true}, off{false, true}, hidden{false, false};
        std::vector<SControl> controls;
        // A command by its action, a button or the tree by its widget.
        const auto add = [&](const char* name, SLook idle, SLook running) {
            controls.push_back({name,
                                [name](TFMain& w) {
                                    if (const auto* action = w.findChild<QAction*>(QString::fromLatin1(name)))
                                        return Look(action);
                                    return Look(FindControl<QWidget>(w, name));
                                },
                                idle, running});
        };
        add("mmSimulationRun", on, off);
        add("spdbttnSimulationRun", on, off);
        add("mmSimulationPause", off, on);
        add("spdbttnSimulationPause", off, on);
        add("mmSimulationStop", off, on);
        add("spdbttnSimulationStop", off, on);
        for (const char* name :
             {"spdbttnOptionAdvanced", "spdbttnOptionSpecimen", "spdbttnOptionAbsorption", "spdbttnOptionSimulation",
              "spdbttnOptionPhysicsModel", "spdbttnResultGeneral", "spdbttnResultTrajectory",
              "spdbttnResultDistribution", "spdbttnFileNew", "spdbttnFileOpen", "spdbttnFileSave"})
            add(name, on, off);
        for (const char* name :
             {"mmOptionAdvanced", "mmOptionXRay", "mmOptionSimulation", "mmOptionSpecimen", "mmOptionPhysicsModel",
              "mmResultGeneral", "mmResultTrajectory", "mmResultDistribution", "mmFileNew", "mmFileOpen",
              "mmFileSave", "mmFileSaveAs", "mmFileBatch"})
            add(name, on, off);
        add("mmResultSpecial", hidden, hidden);
        add("spdbttnResultSpecial", hidden, hidden);
        add("trvwSimulation", on, off);
        // Enabled again only by the end of a run.
        controls.push_back({"mmGraphic",
                            [](TFMain& w) { return Look(FindControl<QMenu>(w, "mmGraphic")->menuAction()); }, on,
                            hidden});
        // Not touched by the run.
        add("mmFileExit", on, on);
        add("mmWindowCloseAll", on, on);
        add("mmHelpAbout", on, on);
        return controls;
    }

    static void CheckState(TFMain& window, State state, const char* when)
    {
        for (const SControl& control : Controls()) {
            const SLook expected = state == State::Idle ? control.idle : control.running;
            const SLook seen = control.look(window);
            QVERIFY2(seen == expected, qPrintable(QString("%1 %2: enabled %3 shown %4")
                                                      .arg(when, control.name)
                                                      .arg(seen.enabled)
                                                      .arg(seen.visible)));
        }
        QCOMPARE(window.Session().IsRunning(), state != State::Idle);
        QCOMPARE(window.Session().IsPaused(), state == State::Paused);
        QCOMPARE(FindControl<QTimer>(window, "tmrMain")->isActive(), state != State::Idle);
    }

    // Paused during a run: the status says so and the clock stands; after
    // Resume it goes on where it stood.
    static void PauseStandsTheClock(TFMain& window)
    {
        Command(window, "mmSimulationPause")->trigger();
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Paused"));
        QVERIFY(Command(window, "mmSimulationPause")->isChecked());
        Serve(600);
        const int atPause = ElapsedSeconds(window);
        const QString remainingAtPause = LowerStatusRow(window)->Text(4);
        Serve(2600);
        QCOMPARE(ElapsedSeconds(window), atPause);
        QCOMPARE(LowerStatusRow(window)->Text(4), remainingAtPause);

        Command(window, "mmSimulationPause")->trigger();
        QVERIFY(!Command(window, "mmSimulationPause")->isChecked());
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Simulation"));
        Serve(600);
        QVERIFY2(ElapsedSeconds(window) <= atPause + 1, qPrintable(LowerStatusRow(window)->Text(3)));
    }

    // Stopped: the rows keep the cut run point and Time Remaining is cleared.
    static void StopKeepsTheCutRunPoint(TFMain& window)
    {
        Command(window, "mmSimulationStop")->trigger();
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Stopping"));
        QCOMPARE(LowerStatusRow(window)->Text(4), QString("Time Remaining: -"));
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Stopped"));
        QCOMPARE(LowerStatusRow(window)->Text(0), QString("1/2"));
        QCOMPARE(LowerStatusRow(window)->Text(4), QString("Time Remaining: -"));
        // The run label gives way to the file Save writes; the upper row keeps the cut run point.
        QVERIFY(!UpperStatusRow(window)->Text(1).contains("E (eV)"));
        QVERIFY(!Command(window, "mmSimulationPause")->isChecked());
    }

    // After the stop, the leaves of the run points without results say so
    // instead of opening empty windows.
    static void RunPointsWithoutResultsSaySo(SStartedWindow& started)
    {
        TFMain& window = started.window;
        // Both run points (the cut one and the one after it) have no results.
        int marked = 0;
        for (QTreeWidgetItemIterator it(ResultTree(window)); *it; ++it) {
            if (!(*it)->data(0, CFormResultHandle::NodeRole).isValid())
                continue;
            QVERIFY2((*it)->text(0).endsWith(" (no results)"), qPrintable((*it)->text(0)));
            ++marked;
        }
        QVERIFY(marked >= 2);
        QTreeWidgetItem* trajectories = FindLeaf(*ResultTree(window), 0);
        QVERIFY(trajectories != nullptr);
        QCOMPARE(trajectories->text(0), QString("Interaction Volume (no results)"));
        const qsizetype messages = started.messages.texts.size();
        QVERIFY(window.FormResultHandle().ClickItem(trajectories) == nullptr);
        QVERIFY(ResultFrame(window)->subWindowList().isEmpty());
        QCOMPARE(started.messages.texts.size(), messages + 1);
        QVERIFY2(started.messages.texts.last().startsWith("Run point 1 (Energy: 20keV) has no results"),
                 qPrintable(started.messages.texts.last()));
    }

    // The lower status row after File > Open: the counter and the two
    // coefficients as given, no progress or times. The file keeps six
    // significant digits.
    static void CompareOpenedStatus(TFMain& window, const char* counter, const QString& eta,
                                    const QString& transmitted)
    {
        QCOMPARE(LowerStatusRow(window)->Text(0), QString(counter));
        QCOMPARE(LowerStatusRow(window)->Text(1), QString());
        QCOMPARE(FindControl<QProgressBar>(window, "prgrssbrMain")->value(), 0);
        QCOMPARE(LowerStatusRow(window)->Text(3), QString());
        QCOMPARE(LowerStatusRow(window)->Text(4), QString());
        for (const auto& [panel, text] : {std::pair{5, eta}, std::pair{6, transmitted}}) {
            const QStringList shown = LowerStatusRow(window)->Text(panel).split(' ');
            const QStringList expected = text.split(' ');
            QCOMPARE(shown.size(), expected.size());
            QCOMPARE(shown[0], expected[0]);
            for (int k : {2, 4}) {
                if (k < shown.size())
                    QVERIFY2(std::abs(shown[k].toDouble() - expected[k].toDouble()) < 1e-6,
                             qPrintable(shown.join(' ')));
            }
        }
    }

private slots:
    void startUpState()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        // Before any run: Pause and Stop off, the tree off, Graphic and the
        // trajectory commands hidden.
        QCOMPARE(Look(Command(window, "mmSimulationRun")), (SLook{true, true}));
        QCOMPARE(Look(Command(window, "mmSimulationPause")), (SLook{false, true}));
        QCOMPARE(Look(Command(window, "mmSimulationStop")), (SLook{false, true}));
        QCOMPARE(Look(ResultTree(window)), (SLook{false, true}));
        QVERIFY(!FindControl<QMenu>(window, "mmGraphic")->menuAction()->isVisible());
        QVERIFY(!FindControl<QMenu>(window, "Trajectory1")->menuAction()->isVisible());
        QVERIFY(FindControl<QToolBar>(window, "pnlbttnTrajectory")->isHidden());
        QVERIFY(!FindControl<QToolBar>(window, "pnlbttnTrajectory")->isEnabled());
        QVERIFY(Command(window, "mmResultSpecial")->isVisible() == false);
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Ready"));
        // The file Save writes.
        QCOMPARE(UpperStatusRow(window)->Text(1), QString("default.kvc"));
        QCOMPARE(window.Session().Options().m_count, 1);
        QCOMPARE(window.windowTitle(), QString("Korvalis"));
    }

    // Run, Pause, Stop while paused, then Run again to the end.
    void runPauseStopRun()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 1000000);

        Command(window, "mmSimulationRun")->trigger();
        CheckState(window, State::Running, "running");
        // A second Run finds the command off.
        FindControl<QToolButton>(window, "spdbttnSimulationRun")->click();
        QVERIFY(window.Session().IsRunning());

        Command(window, "mmSimulationPause")->trigger();
        CheckState(window, State::Paused, "paused");
        QVERIFY(FindControl<QToolButton>(window, "spdbttnSimulationPause")->isEnabled());

        // Stop ends the paused worker without Pause releasing it first; the
        // commands stay in the running state until the end is handled.
        FindControl<QToolButton>(window, "spdbttnSimulationStop")->click();
        QVERIFY(Command(window, "mmFileNew")->isEnabled() == false);
        QVERIFY(WaitForRunEnd(window));
        CheckState(window, State::Idle, "after stop");
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Stopped"));

        LoadCopper(window, 300);
        FindControl<QToolButton>(window, "spdbttnSimulationRun")->click();
        CheckState(window, State::Running, "second run");
        QVERIFY(WaitForRunEnd(window));
        CheckState(window, State::Idle, "after the second run");
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("End Simulation"));
        // The run labels gave way to the file Save writes.
        QCOMPARE(UpperStatusRow(window)->Text(1), QString("default.kvc"));
        QCOMPARE(LowerStatusRow(window)->Text(0), QString("1/1"));
        QCOMPARE(LowerStatusRow(window)->Text(1), QString("Progress: 100.0%"));
        QCOMPARE(FindControl<QProgressBar>(window, "prgrssbrMain")->value(), 1000);
        QVERIFY2(LowerStatusRow(window)->Text(5).startsWith("n : 0.")
                     && !LowerStatusRow(window)->Text(5).startsWith("n : 0.0000000"),
                 qPrintable(LowerStatusRow(window)->Text(5)));
        // Bulk copper transmits nothing.
        QCOMPARE(LowerStatusRow(window)->Text(6), QString::fromUtf8("T : 0.0000000 \u00b1 0.0000000"));
        QVERIFY(LowerStatusRow(window)->Text(3).startsWith("Elapsed Time: "));
        QCOMPARE(LowerStatusRow(window)->Text(4), QString("Time Remaining: 0:0:0"));
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 1);
        QVERIFY2(started.messages.texts.isEmpty(), qPrintable(started.messages.texts.join('\n')));
        // The run's results are the window's, not a copy.
        QCOMPARE(window.Session().Results().m_count, 1);
    }

    // After File > Open the lower status row shows what the opened file
    // holds: nothing of a run for a configuration file; for a simulation
    // file the counter, backscatter coefficient and transmitted fraction of
    // its last run point that ran electrons, and no progress or times, which
    // it does not keep. The run is one of a 100 nm copper film. Without the
    // backscattered-electron distributions the file keeps no coefficient:
    // the counter shows, from the other results, and "n : -"; without the
    // absorbed-electron ones no transmitted fraction, "T : -".
    void openedFileInTheStatusRow()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 300);
        window.Session().Options().m_simulation[0].MultiEnergy = true;
        window.Session().Options().m_simulation[0].EndEnergy = 21000.0;
        window.Session().Options().m_simulation[0].NbStepEnergy = 2;
        SOptionSpecimen& specimen = window.Session().Options().m_specimen[0];
        specimen.hZMinSpecimen = specimen.Region[0].hZMinRegion = -100.0;
        const auto runAndSave = [&window](const char* file) {
            Command(window, "mmSimulationRun")->trigger();
            const bool ended = WaitForRunEnd(window);
            window.SaveFile(file);
            return ended;
        };
        QVERIFY(runAndSave("run.kvs"));
        const QString eta = LowerStatusRow(window)->Text(5);
        const QString transmitted = LowerStatusRow(window)->Text(6);
        QCOMPARE(LowerStatusRow(window)->Text(0), QString("2/2"));
        window.Session().Options().m_resultDistribution[0].ComputeBSEDistribution = false;
        QVERIFY(runAndSave("nobse.kvs"));
        const QString transmittedWithoutBse = LowerStatusRow(window)->Text(6);
        window.Session().Options().m_resultDistribution[0].ComputeElectronDistribution = false;
        QVERIFY(runAndSave("neither.kvs"));
        const struct {
            QString file;
            const char* counter;
            QString eta;
            QString transmitted;
        } cases[] = {
            {KORVALIS_EXAMPLES_DIR "/cu_20keV.kvc", "", QString(), QString()},
            // As the end of the run showed them.
            {"run.kvs", "2/2", eta, transmitted},
            {"nobse.kvs", "2/2", "n : -", transmittedWithoutBse},
            {"neither.kvs", "2/2", "n : -", "T : -"},
        };
        for (const auto& c : cases) {
            window.OpenFile(c.file);
            QVERIFY2(started.messages.texts.isEmpty(), qPrintable(started.messages.texts.join('\n')));
            CompareOpenedStatus(window, c.counter, c.eta, c.transmitted);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(eta.startsWith("n : 0.") && !eta.startsWith("n : 0.0000000"));
        QVERIFY2(transmitted.startsWith("T : 0.9"), qPrintable(transmitted));
    }

    // Paused, the status says so and the clock stands; after Resume it goes
    // on where it stood. Stopped, the rows keep the cut run point, Time
    // Remaining is cleared, and the leaves of the run points without
    // results say so instead of opening empty windows.
    void statusThroughPauseAndStop()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 1000000);
        SOptionSimulation& s = window.Session().Options().m_simulation[0];
        s.NbStepEnergy = 2;
        s.StepEnergy = 1000.0;
        window.Session().Options().m_resultTrajectory[0].DisplayTrajectory = true;
        Command(window, "mmSimulationRun")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(ElapsedSeconds(window) >= 1 && UpperStatusRow(window)->Text(0) == "Simulation",
                                 20000);
        // Each step returns on its first failed check; the test stops there.
        PauseStandsTheClock(window);
        if (QTest::currentTestFailed())
            return;
        StopKeepsTheCutRunPoint(window);
        if (QTest::currentTestFailed())
            return;
        RunPointsWithoutResultsSaySo(started);
        if (QTest::currentTestFailed())
            return;

        // A run to its end marks nothing.
        LoadCopper(window, 300);
        window.Session().Options().m_resultTrajectory[0].DisplayTrajectory = true;
        Command(window, "mmSimulationRun")->trigger();
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("End Simulation"));
        QVERIFY(FindLeaf(*ResultTree(window), 0) != nullptr);
        for (QTreeWidgetItemIterator it(ResultTree(window)); *it; ++it)
            QVERIFY(!(*it)->text(0).contains("no results"));
    }

    // A batch the memory check stops before its second run point reads as
    // stopped, as after Stop: "Stopped" at the run point it stopped before,
    // no time remaining.
    void memoryStopReadsAsAStop()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopperStoppedForMemory(window, 300);
        Command(window, "mmSimulationRun")->trigger();
        QVERIFY(WaitForRunEnd(window));
        QVERIFY(window.Session().LastRunStoppedForMemory());
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 1);
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Stopped"));
        QCOMPARE(LowerStatusRow(window)->Text(0), QString("2/3"));
        QCOMPARE(LowerStatusRow(window)->Text(4), QString("Time Remaining: -"));
        QVERIFY2(started.messages.texts.size() == 1, qPrintable(started.messages.texts.join('\n')));
        QVERIFY2(started.messages.texts[0].startsWith("The run stopped before run point 2/3"),
                 qPrintable(started.messages.texts[0]));

        // The next run that ends whole ends as always.
        window.Session().SetMemoryLimit({});
        Command(window, "mmSimulationRun")->trigger();
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("End Simulation"));
        QCOMPARE(LowerStatusRow(window)->Text(4), QString("Time Remaining: 0:0:0"));
    }

    // Run with a live option no configuration file may hold: one message
    // naming the configuration and the field, and nothing changes, before
    // any run (the Graphic menu stays hidden) or after one (its result
    // window, its tree and the Graphic menu stay).
    void runRefusedByTheLimitsChangesNothing_data()
    {
        QTest::addColumn<bool>("afterARun");
        QTest::newRow("before any run") << false;
        QTest::newRow("after a run") << true;
    }

    void runRefusedByTheLimitsChangesNothing()
    {
        QFETCH(bool, afterARun);
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 50);
        if (afterARun) {
            Command(window, "mmSimulationRun")->trigger();
            QVERIFY(WaitForRunEnd(window));
            QVERIFY(window.FormResultHandle().ClickItem(FindLeaf(*ResultTree(window), 5)) != nullptr);
        }
        const SLook graphic = Look(FindControl<QMenu>(window, "mmGraphic")->menuAction());
        const int windows = static_cast<int>(ResultFrame(window)->subWindowList().size());
        const int leaves = ResultTree(window)->topLevelItemCount();
        const QString status = UpperStatusRow(window)->Text(0);

        window.Session().Options().m_simulation[0].BeamDiameter = -1.0;
        Command(window, "mmSimulationRun")->trigger();
        QCOMPARE(started.messages.texts.size(), 1);
        QCOMPARE(started.messages.captions[0], QString("Error"));
        const QString& text = started.messages.texts[0];
        QVERIFY2(text.contains("Configuration 1") && text.contains("BeamDiameter"), qPrintable(text));
        QVERIFY(!window.Session().IsRunning());
        QVERIFY(!FindControl<QTimer>(window, "tmrMain")->isActive());
        QCOMPARE(Look(FindControl<QMenu>(window, "mmGraphic")->menuAction()), graphic);
        QCOMPARE(ResultFrame(window)->subWindowList().size(), windows);
        QCOMPARE(ResultTree(window)->topLevelItemCount(), leaves);
        QCOMPARE(UpperStatusRow(window)->Text(0), status);
        QVERIFY(Command(window, "mmSimulationRun")->isEnabled());
        QCOMPARE(ResultTree(window)->isEnabled(), afterARun);
        QCOMPARE(graphic, afterARun ? (SLook{true, true}) : (SLook{false, false}));
    }

    void runWithoutConfigurationDoesNothing()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        window.Session().ResizeOption(0);
        Command(window, "mmSimulationRun")->trigger();
        QVERIFY(!window.Session().IsRunning());
        QVERIFY(!FindControl<QTimer>(window, "tmrMain")->isActive());
        QVERIFY(Command(window, "mmSimulationRun")->isEnabled());
        QCOMPARE(UpperStatusRow(window)->Text(0), QString("Ready"));
    }

    // Closing while a run goes, paused or not, asks first: No keeps the run
    // and the window; Yes stops the run as Stop does (the run point under
    // way keeps the option snapshot written at its start), the worker ends
    // before the options and results are emptied, and the close does not hang.
    void closeDuringRun_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }

    void closeDuringRun()
    {
        QFETCH(bool, paused);
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 1000000);
        window.Session().Options().m_resultGeneral[0].SaveFile = true;
        Command(window, "mmSimulationRun")->trigger();
        QTRY_COMPARE(UpperStatusRow(window)->Text(0), QString("Simulation"));
        if (paused)
            Command(window, "mmSimulationPause")->trigger();
        QString question;
        const auto answer = [&question](Qt::Key key) {
            return [&question, key](QDialog& dialog) {
                question = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                QTest::keyClick(&dialog, key);
            };
        };
        {
            CModalDriver driver({{"Close", answer(Qt::Key_Escape)}});
            QVERIFY(!window.close());
            QCOMPARE(driver.m_seen, QStringList{"Close"});
        }
        QVERIFY2(question.contains("A run is going on (run point 1/1") && question.contains("Stop it and close"),
                 qPrintable(question));
        QVERIFY(window.isVisible());
        QVERIFY(window.Session().IsRunning());
        QCOMPARE(window.Session().IsPaused(), paused);
        QCOMPARE(window.Session().Options().m_count, 1);

        QElapsedTimer clock;
        clock.start();
        {
            CModalDriver driver({{"Close", answer(Qt::Key_Y)}});
            QVERIFY(window.close());
            QCOMPARE(driver.m_seen, QStringList{"Close"});
        }
        QVERIFY2(clock.elapsed() < 10000, "the close waited too long");
        QVERIFY(!window.Session().IsRunning());
        QCOMPARE(window.Session().Options().m_count, 0);
        QCOMPARE(window.Session().Results().m_count, 0);
        QVERIFY(!window.isVisible());
        const QStringList folders =
            QDir(started.folder.Path() + "/Result").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        QCOMPARE(QDir(started.folder.Path() + "/Result/" + folders[0]).entryList(QDir::Files),
                 QStringList{"Option.kvc"});
    }

    // The batch mark set by the command line closes the window at the end of
    // its run; a batch started from the menu leaves it open.
    void batchEnd_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("command line") << true;
        QTest::newRow("menu") << false;
    }

    void batchEnd()
    {
        QFETCH(bool, commandLine);
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const std::string copper = started.folder.WriteExample("cu_20keV.kvc", "copper.kvc", 200);
        const std::string gold = started.folder.WriteExample("au_5keV.kvc", "gold.kvc", 200);
        if (commandLine) {
            window.StartCommandLineBatch({copper, gold}, nullptr);
        } else {
            window.Session().Application().SetBatch(false);
            window.RunBatch({copper, gold});
        }
        QCOMPARE(window.Session().Options().m_count, 2);
        QVERIFY(WaitForRunEnd(window));
        QTest::qWait(20);
        QCOMPARE(window.isVisible(), !commandLine);
        QCOMPARE(window.Session().GetLastRunCount(), 2);
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 2);
        if (commandLine)
            QCOMPARE(window.CommandLineExitStatus(), 0);
        else
            QCOMPARE(window.Session().Options().m_count, 2);
        QVERIFY2(started.messages.texts.isEmpty(), qPrintable(started.messages.texts.join('\n')));
    }

    // A signal stops the batch as Stop does and is reported with the run point
    // it cut; the exit status names it.
    void interruptedBatch()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const std::string copper = started.folder.WriteExample("cu_20keV.kvc", "copper.kvc", 1000000);
        // Asked on a thread of its own.
        std::atomic<int> signal{0};
        window.SetInterruptPoll([&signal] { return signal.load(); });
        window.StartCommandLineBatch({copper}, nullptr);
        QTest::qWait(600);
        QVERIFY(window.Session().IsRunning());
        signal = 15;
        QVERIFY(WaitForRunEnd(window, 5000));
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.CommandLineExitStatus(), 143);
        QCOMPARE(started.messages.captions, (QStringList{"Interrupted", "Interrupted"}));
        QVERIFY(started.messages.texts[0].startsWith("SIGTERM received"));
        // The second names the run point that was cut and its folder.
        QVERIFY2(started.messages.texts[1].startsWith("Stopped by SIGTERM: run point 1/1 (folder "),
                 qPrintable(started.messages.texts[1]));
        QVERIFY(started.messages.texts[1].contains(" of 1000000 electrons"));
    }

    // The window's Stop, or a close that stops, of a command-line batch is
    // told as a signal's stop is: a line as it comes, and one that names
    // the run point cut, its folder and the run points passed over; the
    // batch ends with status 1, which no signal gives.
    void batchStoppedInItsWindow_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("cause");
        QTest::newRow("Stop") << false << "Stopped with the window's Stop";
        QTest::newRow("close") << true << "Stopped as its window was closed";
    }

    void batchStoppedInItsWindow()
    {
        QFETCH(bool, close);
        QFETCH(QString, cause);
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const std::string copper = started.folder.WriteExample("cu_20keV.kvc", "copper.kvc", 1000000);
        const std::string gold = started.folder.WriteExample("au_5keV.kvc", "gold.kvc", 20);
        window.StartCommandLineBatch({copper, gold}, nullptr);
        QTRY_COMPARE(UpperStatusRow(window)->Text(0), QString("Simulation"));
        if (close) {
            CModalDriver driver({{"Close", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Y); }}});
            QVERIFY(window.close());
        } else {
            Command(window, "mmSimulationStop")->trigger();
        }
        QVERIFY(WaitForRunEnd(window, 10000));
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.CommandLineExitStatus(), 1);
        QCOMPARE(started.messages.captions, (QStringList{"Interrupted", "Interrupted"}));
        QCOMPARE(started.messages.texts[0], cause + ": stopping the run at the end of the electron under way.");
        QVERIFY2(started.messages.texts[1].startsWith(cause + ": run point 1/2 (folder "),
                 qPrintable(started.messages.texts[1]));
        QVERIFY2(started.messages.texts[1].endsWith(" of 1000000 electrons; its folder holds only the files written "
                                                    "before the stop, and the run point after it ran no electron."),
                 qPrintable(started.messages.texts[1]));
    }

    // More run points than a run holds: Run is refused at once, naming the
    // count and the bound; the tree, the results and the commands stay.
    void tooManyRunPointsForRun()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 50);
        Command(window, "mmSimulationRun")->trigger();
        QVERIFY(WaitForRunEnd(window));
        const int items = ItemCount(*ResultTree(window));
        QVERIFY(items > 0);

        SOptionSimulation& simulation = window.Session().Options().m_simulation[0];
        simulation.NbStepEnergy = 100000;
        simulation.NbStepPosXInit = 100000;
        Command(window, "mmSimulationRun")->trigger();
        QCOMPARE(started.messages.texts.size(), 1);
        QVERIFY2(started.messages.texts[0].contains("10000000000 run points")
                     && started.messages.texts[0].contains("at most 1000000"),
                 qPrintable(started.messages.texts[0]));
        CheckState(window, State::Idle, "refused");
        QCOMPARE(ItemCount(*ResultTree(window)), items);
        QCOMPARE(window.Session().Results().m_count, 1);
    }

    // A specimen the walk cannot take: Run is refused at once in the words
    // of the Specimen dialog and of a batch; nothing runs and nothing of it
    // is kept as a result.
    void specimenTheWalkCannotTakeIsRefused()
    {
        const struct {
            const char* key;
            double value;
        } cases[] = {
            {"hZMinSpecimen", 100.0}, {"hZMinSpecimen", 0.0}, {"hZMaxSpecimen", -200.0}, {"hZMaxSpecimen", -2e-3}};
        for (const auto& c : cases) {
            SStartedWindow started;
            QVERIFY(started.started);
            TFMain& window = started.window;
            LoadCopper(window, 50);
            SOptionSpecimen& specimen = window.Session().Options().m_specimen[0];
            (std::string_view(c.key) == "hZMinSpecimen" ? specimen.hZMinSpecimen : specimen.hZMaxSpecimen) = c.value;
            Command(window, "mmSimulationRun")->trigger();
            QCOMPARE(started.messages.texts.size(), 1);
            const QString expected =
                QString::fromStdString("The run does not start. Configuration 1 (cu_20keV): "
                                       "section [OptionSpecimen], key "
                                       + std::string(c.key) + ": " + FindSpecimenDepthFault(specimen).problem);
            QCOMPARE(started.messages.texts[0], expected);
            QVERIFY(!window.Session().IsRunning());
            QVERIFY(Command(window, "mmSimulationRun")->isEnabled());
            QCOMPARE(window.Session().Results().m_count, 0);
            QCOMPARE(window.Session().GetLastRunCount(), 0);
        }
    }

    // The command-line batch of too many run points ends at once, failed.
    void tooManyRunPointsOnTheCommandLine()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const std::string path = started.folder.WriteExample("cu_20keV.kvc", "huge.kvc", 50);
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(file.readAll());
        file.close();
        text.replace("NbStepEnergy=1\n", "NbStepEnergy=100000\n");
        text.replace("NbStepPosXInit=1\n", "NbStepPosXInit=100000\n");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
        file.close();

        window.StartCommandLineBatch({path}, nullptr);
        QVERIFY(!window.Session().IsRunning());
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.CommandLineExitStatus(), 1);
        QCOMPARE(started.messages.texts.size(), 1);
        QVERIFY2(started.messages.texts[0].contains("10000000000 run points"),
                 qPrintable(started.messages.texts[0]));
    }

    // A command-line batch naming no configuration file closes at once, failed.
    void commandLineBatchWithoutFiles()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        window.StartCommandLineBatch({"missing.kvc"}, nullptr);
        QVERIFY(WaitForRunEnd(window));
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.CommandLineExitStatus(), 1);
        // The argument not taken, then the batch without a configuration.
        QCOMPARE(started.messages.texts.size(), 2);
        QVERIFY2(started.messages.texts[0].contains("The argument missing.kvc is not run: there is no such file."),
                 qPrintable(started.messages.texts[0]));
    }
};

QTEST_MAIN(RunControlTest)
#include "tst_RunControl.moc"
