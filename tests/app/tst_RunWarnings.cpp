#include "AppTestSupport.h"

#include "app/CGuardedApplication.h"
#include "app/RunProgram.h"
#include "support/HandEditedConfigurations.h"

#include <QAction>
#include <QtTest>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// The three hand-edited configurations, written into the current folder,
// short runs without result files: a second region, a weight fraction
// changed alone (each with two energies) and five steps of one energy.
struct SHandEditedFiles {
    SHandEditedFiles()
    {
        Write(regions, HandEdited::TwoEnergies(HandEdited::CopperOnIronNickel()));
        Write(weight, HandEdited::TwoEnergies(HandEdited::EditedWeightFraction()));
        Write(steps, HandEdited::FiveStepsOfOneEnergy());
    }
    static void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << HandEdited::ElectronsAndNoFiles(text, 20);
    }

    // Run points: 2 + 2 + 5.
    static constexpr int kRunPoints = 9;
    const std::string regions = "regions.kvc";
    const std::string weight = "weight.kvc";
    const std::string steps = "steps.kvc";
    const QString regionsWarning = "regions.kvc: the specimen has 2 regions, but the electron walk uses the "
                                   "composition of region 1 (Cu) throughout the specimen: region 2 is carried in "
                                   "the options, and the run does not use it.";
    const QString weightWarning = "weight.kvc: region 1: the weight fractions add up to 0.8; the run normalises "
                                  "them to Fe 0.625, Ni 0.375. Make them add up to 1 to silence this.";
    const QString stepsWarning =
        "steps.kvc: section [OptionSimulation], NbStepEnergy = 5: the run takes 5 energies "
        "from 20 keV to 24 keV (StartEnergy + j x StepEnergy), but MultiEnergy = 0, "
        "StartEnergy = 20 keV, EndEnergy = 20 keV and StepEnergy = 1 keV make 1 energy of "
        "20 keV. Set NbStepEnergy = 1, as the Simulation dialog's Ok does, to silence this.";
};

}  // namespace

// What a run takes differently from what its options say reaches the user
// once per configuration's run, however many run points it has: in a box in
// the window, on standard error in a command-line batch.
class RunWarningsTest : public QObject
{
    Q_OBJECT

private slots:
    // A batch of the menu: before anything runs, one question lists every
    // configuration's warnings, one line each, with Run and Cancel; Run goes
    // on and no warning box interrupts the run.
    void windowRunAsksOnceBeforeTheStart()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const SHandEditedFiles files;
        window.Session().Application().SetBatch(false);
        window.RunBatch({files.regions, files.weight, files.steps});
        QCOMPARE(started.messages.questions.size(), 1);
        QVERIFY(window.Session().IsRunning());
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(window.Session().GetLastRunCount(), SHandEditedFiles::kRunPoints);
        QCOMPARE(window.Session().GetLastCompletedRunCount(), SHandEditedFiles::kRunPoints);

        QCOMPARE(started.messages.captions, QStringList{"Warning"});
        QCOMPARE(started.messages.icons, QList<CMessageBox::Icon>{CMessageBox::Icon::Exclamation});
        const QStringList lines = started.messages.questions[0].split('\n');
        QCOMPARE(lines.size(), 4 + 2);
        QCOMPARE(lines[0], files.regionsWarning);
        QVERIFY2(lines[1].startsWith(files.weightWarning), qPrintable(lines[1]));
        for (int k = 1; k < 3; ++k)
            QVERIFY2(lines[k].startsWith("weight.kvc: region 1"), qPrintable(lines[k]));
        QCOMPARE(lines[3], files.stepsWarning);
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[5], QString("Run anyway? [Run/Cancel]"));
    }

    // Cancel: nothing runs, the queued configurations and the commands stay.
    void windowRunCancelledAtTheWarnings()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const SHandEditedFiles files;
        window.Session().Application().SetBatch(false);
        started.messages.answer = false;
        window.RunBatch({files.regions});
        QCOMPARE(started.messages.questions.size(), 1);
        QVERIFY(!window.Session().IsRunning());
        QCOMPARE(window.Session().Options().m_count, 1);
        QVERIFY(window.findChild<QAction*>("mmSimulationRun")->isEnabled());
        // The menu's Run asks again, and goes on when told to.
        started.messages.answer = true;
        window.findChild<QAction*>("mmSimulationRun")->trigger();
        QCOMPARE(started.messages.questions.size(), 2);
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 2);
    }

    // The command line: the batch runs inside the window and exits with 0;
    // every warning is on standard error once, with its caption on each line,
    // and no box waits for an answer.
    void commandLineBatchWarnsOnStandardError()
    {
        CWorkingFolder folder;
        CRecordingMessageBox messages;
        const SHandEditedFiles files;
        std::ostringstream standardError;
        std::streambuf* const previous = std::cerr.rdbuf(standardError.rdbuf());
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        const int status = RunProgram(application, {files.regions, files.weight, files.steps});
        std::cerr.rdbuf(previous);
        QCOMPARE(status, 0);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));

        const QString text = QString::fromStdString(standardError.str());
        QCOMPARE(text.count("\nWarning: " + files.regionsWarning + "\n"), 1);
        QCOMPARE(text.count("\nWarning: " + files.weightWarning), 1);
        QCOMPARE(text.count("\nWarning: weight.kvc: region 1"), 2);
        QCOMPARE(text.count("\nWarning: " + files.stepsWarning + "\n"), 1);
        QCOMPARE(text.count("Warning: "), 4);
    }
};

int main(int argc, char** argv)
{
    CGuardedApplication application(argc, argv);
    RunWarningsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_RunWarnings.moc"
