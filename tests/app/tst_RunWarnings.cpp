#include "AppTestSupport.h"

#include "app/CGuardedApplication.h"
#include "app/RunProgram.h"
#include "forms/CGenFunctionForm.h"
#include "support/HandEditedConfigurations.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QScreen>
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

// Twenty hand-edited files in the folders "a" and "b" (ten names in each),
// given by their absolute paths as the Batch dialog gives them. With
// `differing`, each file's weight fraction is its own, so that no two share a
// warning.
std::vector<std::string> TwentyFiles(const QString& folder, bool differing)
{
    std::vector<std::string> paths;
    for (int k = 0; k < 20; ++k) {
        const QString name = QString("%1/w%2.kvc").arg(k < 10 ? "a" : "b").arg(k % 10 + 1, 2, 10, QChar('0'));
        QDir(folder).mkpath(name.section('/', 0, 0));
        const std::string weight =
            differing ? "WeightFraction_2=0." + std::to_string(10 + k) : "WeightFraction_2=0.3";
        std::string text =
            HandEdited::Replace(HandEdited::Example("feni_15keV.kvc"), "WeightFraction_2=0.5", weight);
        paths.push_back(QDir(folder).filePath(name).toStdString());
        std::ofstream(paths.back(), std::ios::binary) << HandEdited::ElectronsAndNoFiles(text, 2);
    }
    return paths;
}

// Serves the box a run asks its question in, as a user would see it: the
// first modal window that opens is measured, then cancelled.
struct SAskedBox {
    QRect frame;
    QRect screen;
    QList<QRect> buttons;  // on the screen, each visible
    bool buttonsShown = true;

    void AnswerCancel()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            QTimer::singleShot(20, [this] { AnswerCancel(); });
            return;
        }
        frame = box->frameGeometry();
        screen = box->screen()->availableGeometry();
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (!button->isVisible()) {
                buttonsShown = button->text() != "Run" && button->text() != "Cancel" && buttonsShown;
                continue;
            }
            buttons << QRect(button->mapToGlobal(QPoint()), button->size());
            if (button->text() == "Cancel")
                cancel = button;
        }
        if (cancel != nullptr)
            cancel->click();
        else
            box->close();
    }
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
        QCOMPARE(lines.size(), 5 + 2);
        QCOMPARE(lines[0], files.regionsWarning);
        QVERIFY2(lines[1].startsWith(files.weightWarning), qPrintable(lines[1]));
        for (int k = 1; k < 4; ++k)
            QVERIFY2(lines[k].startsWith("weight.kvc: region 1"), qPrintable(lines[k]));
        QCOMPARE(lines[4], files.stepsWarning);
        QCOMPARE(lines[5], QString());
        QCOMPARE(lines[6], QString("Run anyway? [Run/Cancel]"));
    }

    // Twenty files sharing their warnings: each warning is said once, naming
    // every file by the end of its path that tells it apart (the folder where
    // two files share a name), never by the absolute path the dialog gave.
    void sharedWarningsSaidOnceWithTheirFiles()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        window.Session().Application().SetBatch(false);
        started.messages.answer = false;
        window.RunBatch(TwentyFiles(started.folder.Path(), false));
        QCOMPARE(started.messages.questions.size(), 1);
        QStringList files;
        for (int k = 0; k < 20; ++k)
            files << QString("%1/w%2.kvc").arg(k < 10 ? "a" : "b").arg(k % 10 + 1, 2, 10, QChar('0'));
        const QStringList lines = started.messages.questions[0].split('\n');
        QCOMPARE(lines.size(), 3 + 2);
        for (int k = 0; k < 3; ++k)
            QVERIFY2(lines[k].startsWith(files.join(", ") + ": region 1"), qPrintable(lines[k]));
        QVERIFY(lines[0] != lines[1] && lines[1] != lines[2]);
        QVERIFY(!started.messages.questions[0].contains(started.folder.Path()));
    }

    // The command line names the files as the window's box does: the end of
    // each path that tells it apart, never the absolute path given.
    void commandLineNamesTheFilesAsTheWindowDoes()
    {
        CWorkingFolder folder;
        CRecordingMessageBox messages;
        const std::vector<std::string> twenty = TwentyFiles(folder.Path(), false);
        std::ostringstream standardError;
        std::streambuf* const previous = std::cerr.rdbuf(standardError.rdbuf());
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        const int status = RunProgram(application, {twenty[0], twenty[10]});
        std::cerr.rdbuf(previous);
        QCOMPARE(status, 0);
        const QString text = QString::fromStdString(standardError.str());
        QCOMPARE(text.count("\nWarning: a/w01.kvc: region 1"), 3);
        QCOMPARE(text.count("\nWarning: b/w01.kvc: region 1"), 3);
        QVERIFY(!text.contains("Warning: " + folder.Path()));
    }

    // However many warnings there are, the box fits the screen and its Run
    // and Cancel stand on it; Cancel runs nothing.
    void boxOfManyWarningsFitsTheScreen()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        window.Session().Application().SetBatch(false);
        CMessageBox* recorder = GenFunctionForm().SetMessageBox(nullptr);
        SAskedBox asked;
        QTimer::singleShot(0, [&asked] { asked.AnswerCancel(); });
        window.RunBatch(TwentyFiles(started.folder.Path(), true));
        GenFunctionForm().SetMessageBox(recorder);
        QVERIFY(!window.Session().IsRunning());
        QVERIFY(!asked.frame.isEmpty());
        QVERIFY2(asked.screen.contains(asked.frame), qPrintable(QString("box %1 px tall on a screen of %2 px")
                                                                    .arg(asked.frame.height())
                                                                    .arg(asked.screen.height())));
        QVERIFY(asked.buttonsShown);
        QCOMPARE(asked.buttons.size(), 2);
        for (const QRect& button : asked.buttons)
            QVERIFY(asked.screen.contains(button) && asked.frame.contains(button));
    }

    // A specimen's top above the beam's entry, or within the rounding below
    // it that the run takes as 0, is asked about before the window's run, in
    // the words of a batch, and cancelled runs nothing.
    void windowRunAsksAboutARaisedTop()
    {
        const struct {
            double top;
            const char* words;
        } cases[] = {{50.0, "hZMaxSpecimen = 50 nm: the specimen's top lies above z = 0, where the beam enters"},
                     {-2.5e-11, "hZMaxSpecimen = -2.5E-11 nm: the specimen's top lies below z = 0, where the beam "
                                "enters, by no more than the 0.001 nm of a rounding, so the run takes it as 0"}};
        for (const auto& c : cases) {
            SStartedWindow started;
            QVERIFY(started.started);
            TFMain& window = started.window;
            window.Session().Application().SetBatch(false);
            LoadCopper(window, 20);
            SOptionSpecimen& specimen = window.Session().Options().m_specimen[0];
            specimen.hZMaxSpecimen = specimen.Region[0].hZMaxRegion = c.top;
            started.messages.answer = false;
            window.findChild<QAction*>("mmSimulationRun")->trigger();
            QCOMPARE(started.messages.questions.size(), 1);
            const QStringList lines = started.messages.questions[0].split('\n');
            QCOMPARE(lines.size(), 1 + 2);
            QVERIFY2(lines[0].startsWith(QString("cu_20keV.kvc: section [OptionSpecimen], ") + c.words),
                     qPrintable(lines[0]));
            QVERIFY(!window.Session().IsRunning());
        }
    }

    // A window run whose models cannot read their tables: the question
    // before it names them once, first, with their folder; its run points
    // take the stand-ins without a box of their own, and all run.
    void windowRunNamesUnreadableTablesOnce()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        QVERIFY(QDir(started.folder.Path()).mkdir("Empty"));
        const QString tables = started.folder.Path() + "/Empty/";
        window.Session().Application().m_applicationDataAndOption.m_tabulatedFolder = tables.toStdString();
        LoadCopper(window, 20);
        SOption& options = window.Session().Options();
        options.m_physicsModel[0].TypeTotalCrossSection = 4;
        options.m_physicsModel[0].TypePartialCrossSection = 4;
        SOptionSimulation& s = options.m_simulation[0];
        s.MultiEnergy = true;
        s.EndEnergy = s.StartEnergy + s.StepEnergy;
        s.NbStepEnergy = 2;
        window.Session().Application().SetBatch(false);
        window.findChild<QAction*>("mmSimulationRun")->trigger();
        QVERIFY(WaitForRunEnd(window));
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 2);
        QCOMPARE(started.messages.questions.size(), 1);
        QCOMPARE(started.messages.texts.size(), 1);
        const QStringList lines = started.messages.questions[0].split('\n');
        QCOMPARE(lines.size(), 1 + 2);
        QVERIFY2(lines[0].startsWith("The run cannot read these tables of the chosen models in " + tables
                                     + ": the Mott cross sections of Cu (ECSMott/rcu.tot, ECSMott/rcu.r)."),
                 qPrintable(lines[0]));
    }

    // The command line from a folder without the tables: the batch runs,
    // says once on standard error which tables it cannot read, and ends
    // with 1.
    void commandLineBatchWithoutTablesEndsWithOne()
    {
        CWorkingFolder folder;
        CRecordingMessageBox messages;
        QVERIFY(QFile::remove(folder.Path() + "/Tabulated"));
        const std::string path = folder.WriteExample("cu_20keV.kvc", "mott.kvc", 20);
        std::string text = HandEdited::Replace(ReadText(path), "TypeTotalCrossSection=8", "TypeTotalCrossSection=4");
        std::ofstream(path, std::ios::binary) << text;
        std::ostringstream standardError;
        std::streambuf* const previous = std::cerr.rdbuf(standardError.rdbuf());
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        const int status = RunProgram(application, {path});
        std::cerr.rdbuf(previous);
        QCOMPARE(status, 1);
        const QString said = QString::fromStdString(standardError.str());
        QCOMPARE(said.count("Warning: The run cannot read these tables of the chosen models in "), 1);
        QVERIFY2(said.contains("Tabulated/: the Mott cross sections of Cu (ECSMott/rcu.tot)."), qPrintable(said));
        QVERIFY(!said.contains("Error"));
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
        QCOMPARE(text.count("\nWarning: weight.kvc: region 1"), 3);
        QCOMPARE(text.count("\nWarning: " + files.stepsWarning + "\n"), 1);
        QCOMPARE(text.count("Warning: "), 5);
    }
};

int main(int argc, char** argv)
{
    CGuardedApplication application(argc, argv);
    RunWarningsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_RunWarnings.moc"
