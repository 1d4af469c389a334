#include "AppTestSupport.h"

#include "app/CGuardedApplication.h"
#include "app/RunProgram.h"
#include "support/HandEditedConfigurations.h"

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
    const QString stepsWarning = "steps.kvc: the energy series is stored as NbStepEnergy = 5, but MultiEnergy = 0, "
                                 "StartEnergy = 20 keV, EndEnergy = 20 keV and StepEnergy = 1 keV give "
                                 "NbStepEnergy = 1; the run uses the stored values: 5 energies from 20 keV to 24 "
                                 "keV, not 1 energy of 20 keV.";
};

}  // namespace

// What a run takes differently from what its options say reaches the user
// once per configuration's run, however many run points it has: in a box in
// the window, on standard error in a command-line batch.
class RunWarningsTest : public QObject
{
    Q_OBJECT

private slots:
    // A batch of the menu: one warning box per configuration, not per run
    // point, and the run goes on to the end.
    void windowRunShowsEachOncePerConfiguration()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const SHandEditedFiles files;
        window.Session().Application().SetBatch(false);
        window.RunBatch({files.regions, files.weight, files.steps});
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(window.Session().GetLastRunCount(), SHandEditedFiles::kRunPoints);
        QCOMPARE(window.Session().GetLastCompletedRunCount(), SHandEditedFiles::kRunPoints);

        const QStringList& texts = started.messages.texts;
        QCOMPARE(started.messages.captions, (QStringList{"Warning", "Warning", "Warning"}));
        for (CMessageBox::Icon icon : started.messages.icons)
            QCOMPARE(icon, CMessageBox::Icon::Exclamation);
        QCOMPARE(texts[0], files.regionsWarning);
        const QStringList weightLines = texts[1].split('\n');
        QCOMPARE(weightLines.size(), 2);
        QCOMPARE(weightLines[0], files.weightWarning);
        for (const QString& line : weightLines)
            QVERIFY2(line.startsWith("weight.kvc: region 1"), qPrintable(line));
        QCOMPARE(texts[2], files.stepsWarning);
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
