#include "AppTestSupport.h"
#include "ResultTreeItems.h"

#include "app/CStatusRow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QToolBar>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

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

} // namespace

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
        const auto add = [&](const char* name, auto member, SLook idle, SLook running) {
            controls.push_back({name, [member](TFMain& w) { return Look(w.*member); }, idle, running});
        };
        add("mmSimulationRun", &TFMain::mmSimulationRun, on, off);
        add("spdbttnSimulationRun", &TFMain::spdbttnSimulationRun, on, off);
        add("mmSimulationPause", &TFMain::mmSimulationPause, off, on);
        add("spdbttnSimulationPause", &TFMain::spdbttnSimulationPause, off, on);
        add("mmSimulationStop", &TFMain::mmSimulationStop, off, on);
        add("spdbttnSimulationStop", &TFMain::spdbttnSimulationStop, off, on);
        for (auto [name, member] : {std::pair{"spdbttnOptionAdvanced", &TFMain::spdbttnOptionAdvanced},
                                    {"spdbttnOptionSpecimen", &TFMain::spdbttnOptionSpecimen},
                                    {"spdbttnOptionAbsorption", &TFMain::spdbttnOptionAbsorption},
                                    {"spdbttnOptionSimulation", &TFMain::spdbttnOptionSimulation},
                                    {"spdbttnOptionPhysicsModel", &TFMain::spdbttnOptionPhysicsModel},
                                    {"spdbttnResultGeneral", &TFMain::spdbttnResultGeneral},
                                    {"spdbttnResultTrajectory", &TFMain::spdbttnResultTrajectory},
                                    {"spdbttnResultDistribution", &TFMain::spdbttnResultDistribution},
                                    {"spdbttnFileNew", &TFMain::spdbttnFileNew},
                                    {"spdbttnFileOpen", &TFMain::spdbttnFileOpen},
                                    {"spdbttnFileSave", &TFMain::spdbttnFileSave}})
            add(name, member, on, off);
        for (auto [name, member] : {std::pair{"mmOptionAdvanced", &TFMain::mmOptionAdvanced},
                                    {"mmOptionXRay", &TFMain::mmOptionXRay},
                                    {"mmOptionSimulation", &TFMain::mmOptionSimulation},
                                    {"mmOptionSpecimen", &TFMain::mmOptionSpecimen},
                                    {"mmOptionPhysicsModel", &TFMain::mmOptionPhysicsModel},
                                    {"mmResultGeneral", &TFMain::mmResultGeneral},
                                    {"mmResultTrajectory", &TFMain::mmResultTrajectory},
                                    {"mmResultDistribution", &TFMain::mmResultDistribution},
                                    {"mmFileNew", &TFMain::mmFileNew},
                                    {"mmFileOpen", &TFMain::mmFileOpen},
                                    {"mmFileSave", &TFMain::mmFileSave},
                                    {"mmFileSaveAs", &TFMain::mmFileSaveAs},
                                    {"mmFileBatch", &TFMain::mmFileBatch}})
            add(name, member, on, off);
        add("mmResultSpecial", &TFMain::mmResultSpecial, hidden, hidden);
        add("spdbttnResultSpecial", &TFMain::spdbttnResultSpecial, hidden, hidden);
        add("trvwSimulation", &TFMain::trvwSimulation, on, off);
        // Enabled again only by the end of a run.
        controls.push_back({"mmGraphic", [](TFMain& w) { return Look(w.mmGraphic->menuAction()); }, on, hidden});
        // Not touched by the run.
        add("mmFileExit", &TFMain::mmFileExit, on, on);
        add("mmWindowCloseAll", &TFMain::mmWindowCloseAll, on, on);
        add("mmHelpAbout", &TFMain::mmHelpAbout, on, on);
        return controls;
    }

    static void CheckState(TFMain& window, State state, const char* when)
    {
        for (const SControl& control : Controls()) {
            const SLook expected = state == State::Idle ? control.idle : control.running;
            const SLook seen = control.look(window);
            QVERIFY2(seen == expected,
                     qPrintable(QString("%1 %2: enabled %3 shown %4")
                                    .arg(when, control.name)
                                    .arg(seen.enabled)
                                    .arg(seen.visible)));
        }
        QCOMPARE(window.Session().IsRunning(), state != State::Idle);
        QCOMPARE(window.Session().IsPaused(), state == State::Paused);
        QCOMPARE(window.tmrMain->isActive(), state != State::Idle);
    }

private slots:
    void startUpState()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        // Before any run: Pause and Stop off, the tree off, Graphic and the
        // trajectory commands hidden.
        QCOMPARE(Look(window.mmSimulationRun), (SLook{true, true}));
        QCOMPARE(Look(window.mmSimulationPause), (SLook{false, true}));
        QCOMPARE(Look(window.mmSimulationStop), (SLook{false, true}));
        QCOMPARE(Look(window.trvwSimulation), (SLook{false, true}));
        QVERIFY(!window.mmGraphic->menuAction()->isVisible());
        QVERIFY(!window.Trajectory1->menuAction()->isVisible());
        QVERIFY(window.pnlbttnTrajectory->isHidden());
        QVERIFY(!window.pnlbttnTrajectory->isEnabled());
        QVERIFY(window.mmResultSpecial->isVisible() == false);
        QCOMPARE(window.sttsbrMain2->Text(0), QString("Ready"));
        QCOMPARE(window.sttsbrMain2->Text(1), QString("No File"));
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

        window.mmSimulationRun->trigger();
        CheckState(window, State::Running, "running");
        // A second Run finds the command off.
        window.spdbttnSimulationRun->click();
        QVERIFY(window.Session().IsRunning());

        window.mmSimulationPause->trigger();
        CheckState(window, State::Paused, "paused");
        QVERIFY(window.spdbttnSimulationPause->isEnabled());

        // Stop ends the paused worker without Pause releasing it first; the
        // commands stay in the running state until the end is handled.
        window.spdbttnSimulationStop->click();
        QVERIFY(window.mmFileNew->isEnabled() == false);
        QVERIFY(WaitForRunEnd(window));
        CheckState(window, State::Idle, "after stop");
        QCOMPARE(window.sttsbrMain2->Text(0), QString("End Simulation"));

        LoadCopper(window, 300);
        window.spdbttnSimulationRun->click();
        CheckState(window, State::Running, "second run");
        QVERIFY(WaitForRunEnd(window));
        CheckState(window, State::Idle, "after the second run");
        QCOMPARE(window.sttsbrMain2->Text(0), QString("End Simulation"));
        QCOMPARE(window.sttsbrMain2->Text(1), QString("cu_20keV - E (eV): 20000 X (nm): 0 Y (nm): 0"));
        QCOMPARE(window.sttsbrMain1->Text(0), QString("1/1"));
        QCOMPARE(window.sttsbrMain1->Text(1), QString("Progress: 100.0%"));
        QCOMPARE(window.prgrssbrMain->value(), 1000);
        QVERIFY2(window.sttsbrMain1->Text(5).startsWith("n : 0.") &&
                     !window.sttsbrMain1->Text(5).startsWith("n : 0.0000000"),
                 qPrintable(window.sttsbrMain1->Text(5)));
        QVERIFY(window.sttsbrMain1->Text(3).startsWith("Elapsed Time: "));
        QCOMPARE(window.sttsbrMain1->Text(4), QString("Time Remaining: 0:0:0"));
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 1);
        QVERIFY2(started.messages.texts.isEmpty(), qPrintable(started.messages.texts.join('\n')));
        // The run's results are the window's, not a copy.
        QCOMPARE(window.Session().Results().m_count, 1);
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
            window.mmSimulationRun->trigger();
            QVERIFY(WaitForRunEnd(window));
            QVERIFY(window.FormResultHandle().ClickItem(FindLeaf(*window.trvwSimulation, 5)) != nullptr);
        }
        const SLook graphic = Look(window.mmGraphic->menuAction());
        const int windows = static_cast<int>(window.mdiArea->subWindowList().size());
        const int leaves = window.trvwSimulation->topLevelItemCount();
        const QString status = window.sttsbrMain2->Text(0);

        window.Session().Options().m_simulation[0].BeamDiameter = -1.0;
        window.mmSimulationRun->trigger();
        QCOMPARE(started.messages.texts.size(), 1);
        QCOMPARE(started.messages.captions[0], QString("Error"));
        const QString& text = started.messages.texts[0];
        QVERIFY2(text.contains("Configuration 1") && text.contains("BeamDiameter"), qPrintable(text));
        QVERIFY(!window.Session().IsRunning());
        QVERIFY(!window.tmrMain->isActive());
        QCOMPARE(Look(window.mmGraphic->menuAction()), graphic);
        QCOMPARE(window.mdiArea->subWindowList().size(), windows);
        QCOMPARE(window.trvwSimulation->topLevelItemCount(), leaves);
        QCOMPARE(window.sttsbrMain2->Text(0), status);
        QVERIFY(window.mmSimulationRun->isEnabled());
        QCOMPARE(window.trvwSimulation->isEnabled(), afterARun);
        QCOMPARE(graphic, afterARun ? (SLook{true, true}) : (SLook{false, false}));
    }

    void runWithoutConfigurationDoesNothing()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        window.Session().ResizeOption(0);
        window.mmSimulationRun->trigger();
        QVERIFY(!window.Session().IsRunning());
        QVERIFY(!window.tmrMain->isActive());
        QVERIFY(window.mmSimulationRun->isEnabled());
        QCOMPARE(window.sttsbrMain2->Text(0), QString("Ready"));
    }

    // Closing while a run goes, paused or not: the worker ends before the
    // options and results are emptied, and the close does not hang.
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
        window.mmSimulationRun->trigger();
        QTest::qWait(50);
        if (paused)
            window.mmSimulationPause->trigger();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(window.close());
        QVERIFY2(clock.elapsed() < 10000, "the close waited too long");
        QVERIFY(!window.Session().IsRunning());
        QCOMPARE(window.Session().Options().m_count, 0);
        QCOMPARE(window.Session().Results().m_count, 0);
        QVERIFY(!window.isVisible());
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
            window.StartCommandLineBatch({copper, "notes.txt", gold}, nullptr);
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
        int signal = 0;
        window.SetInterruptPoll([&signal] { return signal; });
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

    // More run points than a run holds: Run is refused at once, naming the
    // count and the bound; the tree, the results and the commands stay.
    void tooManyRunPointsForRun()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 50);
        window.mmSimulationRun->trigger();
        QVERIFY(WaitForRunEnd(window));
        const int items = ItemCount(*window.trvwSimulation);
        QVERIFY(items > 0);

        SOptionSimulation& simulation = window.Session().Options().m_simulation[0];
        simulation.NbStepEnergy = 100000;
        simulation.NbStepPosXInit = 100000;
        window.mmSimulationRun->trigger();
        QCOMPARE(started.messages.texts.size(), 1);
        QVERIFY2(started.messages.texts[0].contains("10000000000 run points")
                     && started.messages.texts[0].contains("at most 1000000"),
                 qPrintable(started.messages.texts[0]));
        CheckState(window, State::Idle, "refused");
        QCOMPARE(ItemCount(*window.trvwSimulation), items);
        QCOMPARE(window.Session().Results().m_count, 1);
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
        QCOMPARE(started.messages.texts.size(), 1);
    }
};

QTEST_MAIN(RunControlTest)
#include "tst_RunControl.moc"
