#include "DeclaredMap.h"
#include "FakeFileDialogs.h"
#include "MainWindowControls.h"
#include "ResultTreeItems.h"

#include "app/CFormResultHandle.h"
#include "app/CStatusRow.h"
#include "app/TFMain.h"
#include "app/export/CExportDialogs.h"
#include "app/export/CGraphicCommands.h"
#include "app/results/CChartView.h"
#include "app/results/TFMDIDistribution.h"
#include "forms/CGenFunctionForm.h"
#include "options/ConfigurationFile.h"
#include "platform/PhysicalMemory.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

// The answers of the Graphic menu's dialogs: a data file name, nothing else.
class CExportAnswers : public CExportDialogs
{
public:
    QString m_dataName;
    int m_dataAsked = 0;

    QString SavePictureFileName(QWidget*, const QString&, const QStringList&) override { return {}; }
    QString SaveDataFileName(QWidget*) override
    {
        ++m_dataAsked;
        return m_dataName;
    }
    bool Print(QWidget*, QPrinter&) override { return false; }
    void PrintSetup(QWidget*, QPrinter&) override {}
};

// The tree as indented text.
QString Outline(const QTreeWidget& tree)
{
    QString out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent())
            ++depth;
        out += QString(2 * depth, ' ') + (*it)->text(0) + "\n";
    }
    return out;
}

// The items below item, at every depth.
int CountItems(const QTreeWidgetItem* item)
{
    int count = 0;
    for (int k = 0; k < item->childCount(); ++k)
        count += 1 + CountItems(item->child(k));
    return count;
}

// The resident memory of this process.
std::uint64_t ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    return ProcKilobytesLine(text, "VmRSS");
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class FileCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_previous;
    CMessageRecorder m_messages;
    CFakeFileDialogs m_dialogs;
    std::unique_ptr<TFMain> m_main;

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    std::unique_ptr<TFMain> NewWindow()
    {
        auto main = std::make_unique<TFMain>();
        QString message;
        if (!main->FormCreate(&message))
            qFatal("start-up failed: %s", qPrintable(message));
        main->SetFileDialogs(&m_dialogs);
        main->resize(1200, 900);
        main->show();
        return main;
    }

    // The sample copper configuration opened and run with few electrons.
    void OpenAndRunCopper(TFMain& main)
    {
        m_dialogs.m_answers.push_back({QString(KORVALIS_EXAMPLES_DIR) + "/cu_20keV.kvc"});
        Command(main, "mmFileOpen")->trigger();
        main.Session().Options().m_simulation[0].NbElectron = 200;
        main.Session().Options().m_resultGeneral[0].SaveFile = false;
        QSignalSpy ended(&main, &TFMain::SimulationEnded);
        Command(main, "mmSimulationRun")->trigger();
        QVERIFY(ended.wait(60000));
    }

private slots:
    void initTestCase()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        GenFunctionForm().SetMessageBox(&m_messages);
    }

    void cleanupTestCase()
    {
        GenFunctionForm().SetMessageBox(nullptr);
        QDir::setCurrent(m_previous);
    }

    void init()
    {
        m_messages.m_texts.clear();
        m_dialogs.m_answers.clear();
        m_dialogs.m_shown.clear();
        m_main = NewWindow();
    }

    void cleanup() { m_main.reset(); }

    void dialogsAndTheirSettings()
    {
        const QString configurations =
            QString::fromStdString(m_main->Session().Application().m_applicationDataAndOption.m_configurationFolder);
        Command(*m_main, "mmFileOpen")->trigger();
        Command(*m_main, "mmFileSaveAs")->trigger();
        QCOMPARE(m_dialogs.m_shown.size(), std::size_t{2});
        const SFileDialogSettings& open = m_dialogs.m_shown[0];
        QCOMPARE(open.m_title, QString("Open Configuration File"));
        QCOMPARE(open.m_filter, QString("Configuration File (*.kvc);;Simulation File (*.kvs)"));
        QCOMPARE(open.m_defaultExtension, QString("kvc"));
        QCOMPARE(open.m_folder, configurations);
        QVERIFY(!open.m_multiple);
        const SFileDialogSettings& save = m_dialogs.m_shown[1];
        QCOMPARE(save.m_title, QString("Save"));
        QCOMPARE(save.m_filter, QString("Configuration (*.kvc);;Simulation File (*.kvs)"));
        QCOMPARE(save.m_folder, configurations);
        QCOMPARE(DefaultExtensionOfFilter(2, "kvc"), QString("kvs"));
        QCOMPARE(DefaultExtensionOfFilter(1, "kvs"), QString("kvc"));
        QCOMPARE(DefaultExtensionOfFilter(3, "kvs"), QString("kvs"));

        // A cancelled batch changes nothing but the open dialog, for good.
        const int count = m_main->Session().Options().m_count;
        Command(*m_main, "mmFileBatch")->trigger();
        Command(*m_main, "mmFileOpen")->trigger();
        QCOMPARE(m_main->Session().Options().m_count, count);
        QVERIFY(!m_main->Session().IsRunning());
        const SFileDialogSettings& later = m_dialogs.m_shown.back();
        QCOMPARE(later.m_title, QString("Open Batch Configuration File"));
        QCOMPARE(later.m_filter, QString("Configuration File (*.kvc)"));
        QVERIFY(later.m_multiple);

        // Open of a configuration file: its folder is the next initial one.
        m_dialogs.m_answers.push_back({QString(KORVALIS_EXAMPLES_DIR) + "/cu_20keV.kvc"});
        Command(*m_main, "mmFileOpen")->trigger();
        QCOMPARE(m_main->OpenDialogSettings().m_folder, QDir(KORVALIS_EXAMPLES_DIR).absolutePath());
        QCOMPARE(UpperStatusRow(*m_main)->Text(1), QString("cu_20keV.kvc"));
    }

    // The real save dialog: picking the second filter makes a name typed
    // without extension a simulation file; the first filter brings "kvc"
    // back. The choice stays in the settings.
    void standardDialogFollowsTheFilter()
    {
        SFileDialogSettings settings = m_main->SaveDialogSettings();
        settings.m_folder = m_folder.path();
        std::unique_ptr<QFileDialog> dialog(NewFileDialog(settings, true, nullptr));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(types != nullptr && name != nullptr);
        QCOMPARE(dialog->defaultSuffix(), QString("kvc"));
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(dialog->defaultSuffix(), QString("kvs"));
        name->setText(QStringLiteral("run"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog->selectedFiles().value(0), Path("run.kvs"));
        QTest::keyClick(types, Qt::Key_Up);
        QCOMPARE(dialog->defaultSuffix(), QString("kvc"));
    }

    // A simulation file saved after a run and opened in a fresh window shows
    // the same tree and the same charts.
    void simulationFileRoundTrip()
    {
        OpenAndRunCopper(*m_main);
        QTreeWidget& tree = *ResultTree(*m_main);
        QVERIFY(tree.isEnabled());
        auto* before = qobject_cast<TFMDIDistribution*>(m_main->FormResultHandle().ClickItem(FindLeaf(tree, 5)));
        QVERIFY(before != nullptr);
        // Activating a distribution window greys the trajectory controls.
        QVERIFY(!FindControl<QComboBox>(*m_main, "cmbbxTrajectoryPlane")->isEnabled());

        m_dialogs.m_answers.push_back({Path("run.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QVERIFY(m_messages.m_texts.isEmpty());
        QVERIFY(QFile::exists(Path("run.kvs")));
        QCOMPARE(UpperStatusRow(*m_main)->Text(1), QString("run.kvs"));
        QCOMPARE(m_main->Session().Options().m_general[0].GetFileName(), std::string("run"));

        std::unique_ptr<TFMain> fresh = NewWindow();
        m_dialogs.m_answers.push_back({Path("run.kvs")});
        Command(*fresh, "mmFileOpen")->trigger();
        QVERIFY2(m_messages.m_texts.isEmpty(), qPrintable(m_messages.m_texts.join("\n")));
        QVERIFY(ResultTree(*fresh)->isEnabled());
        QCOMPARE(Outline(*ResultTree(*fresh)), Outline(tree));
        auto* after =
            qobject_cast<TFMDIDistribution*>(fresh->FormResultHandle().ClickItem(FindLeaf(*ResultTree(*fresh), 5)));
        QVERIFY(after != nullptr);
        QCOMPARE(after->windowTitle(), before->windowTitle());
        const QList<QPointF>& a = before->Chart()->Points(0);
        const QList<QPointF>& b = after->Chart()->Points(0);
        QCOMPARE(b.size(), a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            QVERIFY(qAbs(a[i].x() - b[i].x()) <= 1e-5 * qAbs(a[i].x()));
            QVERIFY(qAbs(a[i].y() - b[i].y()) <= 1e-5 * qAbs(a[i].y()));
        }
    }

    // A file opened after a run: the upper row no longer reports the run's
    // end but reads "Ready" beside the file's name, for a simulation file
    // and a configuration file alike.
    void openAfterARunReadsReady()
    {
        OpenAndRunCopper(*m_main);
        QCOMPARE(UpperStatusRow(*m_main)->Text(0), QString("End Simulation"));
        m_dialogs.m_answers.push_back({Path("ready.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QCOMPARE(UpperStatusRow(*m_main)->Text(0), QString("End Simulation"));
        const QString files[] = {Path("ready.kvs"), QString(KORVALIS_EXAMPLES_DIR) + "/cu_20keV.kvc"};
        for (const QString& file : files) {
            m_dialogs.m_answers.push_back({file});
            Command(*m_main, "mmFileOpen")->trigger();
            QVERIFY2(m_messages.m_texts.isEmpty(), qPrintable(m_messages.m_texts.join("\n")));
            QCOMPARE(UpperStatusRow(*m_main)->Text(0), QString("Ready"));
            QCOMPARE(UpperStatusRow(*m_main)->Text(1), QFileInfo(file).fileName());
        }
    }

    // A simulation file whose options a run would not start on (a take-off
    // angle beyond 180 degrees) opens with its results and a warning that
    // names the file, the key and its line.
    void simulationFileOfOptionsARunRefusesOpens()
    {
        OpenAndRunCopper(*m_main);
        m_dialogs.m_answers.push_back({Path("run.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QByteArray text = Contents(Path("run.kvs"));
        const qsizetype simulation = text.indexOf("[Simulation]\n");
        const qsizetype toa = text.indexOf("\n0.610865\n", simulation);
        QVERIFY(simulation >= 0 && toa > simulation);
        text.replace(toa, 10, "\n3.49066\n");
        QFile file(Path("run.kvs"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();

        std::unique_ptr<TFMain> fresh = NewWindow();
        m_dialogs.m_answers.push_back({Path("run.kvs")});
        Command(*fresh, "mmFileOpen")->trigger();
        QCOMPARE(m_messages.m_texts.size(), 1);
        QVERIFY2(m_messages.m_texts[0].startsWith(Path("run.kvs")
                                                  + ": configuration 1 (cu_20keV), section "
                                                    "[OptionSimulation], line ")
                     && m_messages.m_texts[0].contains(": TOA = 200 is not within 0 to 180."),
                 qPrintable(m_messages.m_texts[0]));
        QVERIFY(ResultTree(*fresh)->isEnabled());
        QCOMPARE(Outline(*ResultTree(*fresh)), Outline(*ResultTree(*m_main)));
    }

    // A folder longer than a simulation file holds is named when the file
    // is saved, and the file opens with the program's folder in its place:
    // both told in the window.
    void simulationFileFolderItCannotHold()
    {
        m_main->Session().Options().m_applicationData[0].m_resultFolder = "/data/" + std::string(300, 'r') + "/";
        m_dialogs.m_answers.push_back({Path("long.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QCOMPARE(m_messages.m_texts.size(), 1);
        QVERIFY2(m_messages.m_texts[0].startsWith("The simulation file " + Path("long.kvs"))
                     && m_messages.m_texts[0].contains(": result folder (307 characters)."),
                 qPrintable(m_messages.m_texts[0]));

        std::unique_ptr<TFMain> fresh = NewWindow();
        m_dialogs.m_answers.push_back({Path("long.kvs")});
        Command(*fresh, "mmFileOpen")->trigger();
        const std::string program = fresh->Session().Application().m_applicationDataAndOption.m_resultFolder;
        QCOMPARE(m_messages.m_texts.size(), 2);
        QVERIFY2(m_messages.m_texts[1].startsWith(Path("long.kvs") + ": configuration 1")
                     && m_messages.m_texts[1].endsWith(
                         QString::fromStdString("the configuration takes the program's, " + program + ".")),
                 qPrintable(m_messages.m_texts[1]));
        QCOMPARE(fresh->Session().Options().m_applicationData[0].m_resultFolder, program);
    }

    // Another configuration opened after a run does not go into the
    // simulation file with the run's results: the file keeps the run's
    // options, and the save says so.
    void simulationFileKeepsTheOptionsOfItsRun()
    {
        OpenAndRunCopper(*m_main);
        m_dialogs.m_answers.push_back({QString(KORVALIS_EXAMPLES_DIR) + "/au_5keV.kvc"});
        Command(*m_main, "mmFileOpen")->trigger();
        m_dialogs.m_answers.push_back({Path("kept.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QCOMPARE(m_messages.m_texts.size(), 1);
        QVERIFY2(m_messages.m_texts[0].contains(Path("kept.kvs"))
                     && m_messages.m_texts[0].contains("options of the run"),
                 qPrintable(m_messages.m_texts[0]));

        std::unique_ptr<TFMain> fresh = NewWindow();
        m_dialogs.m_answers.push_back({Path("kept.kvs")});
        Command(*fresh, "mmFileOpen")->trigger();
        QCOMPARE(m_messages.m_texts.size(), 1);
        QCOMPARE(fresh->Session().Options().m_specimen[0].Region[0].Element[0].Z, 29);
        QCOMPARE(fresh->Session().Options().m_simulation[0].NbElectron, 200);
    }

    // Opening a file that is refused (a damaged configuration file, a
    // simulation file of more run points than a run holds, what is no file
    // to read: a folder, a FIFO that is never opened, a loop of links): the
    // message names the file and why; options, tree, windows, current file
    // and the status naming it stay.
    void refusedOpensChangeNothing()
    {
        OpenAndRunCopper(*m_main);
        QPointer<CResultWindow> window = m_main->FormResultHandle().ClickItem(FindLeaf(*ResultTree(*m_main), 5));
        const QString tree = Outline(*ResultTree(*m_main));
        const QString status = UpperStatusRow(*m_main)->Text(1);
        const std::string file = m_main->Session().FilePath();
        const int electrons = m_main->Session().Options().m_simulation[0].NbElectron;

        QFile broken(Path("broken.kvc"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[OptionSimulation]\nNbElectron=50\n[OptionSpecimen]\nNbRegion=0\n");
        broken.close();
        SOption huge = m_main->Session().Options();
        huge.m_simulation[0].NbStepEnergy = 2000;
        huge.m_simulation[0].NbStepPosXInit = 1000;
        huge.m_simulation[0].NbStepPosYInit = 1000;
        std::ofstream(Path("huge.kvs").toStdString(), std::ios::binary) << huge << "\n0\n\n";
        QVERIFY(QDir(m_folder.path()).mkdir("folder.kvs"));
        QVERIFY(::mkfifo(Path("fifo.kvs").toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(QFile::link(Path("loop.kvc"), Path("loop.kvc")));
        const struct {
            const char* name;
            QStringList reason;
        } cases[] = {{"broken.kvc", {"NbRegion"}},
                     {"huge.kvs", {"2000000000 run points", "at most 1000000"}},
                     {"folder.kvs", {"it is a folder"}},
                     {"fifo.kvs", {"not a plain file"}},
                     {"loop.kvc", {"symbolic links"}}};
        for (const auto& c : cases) {
            m_messages.m_texts.clear();
            m_dialogs.m_answers.push_back({Path(c.name)});
            Command(*m_main, "mmFileOpen")->trigger();
            QCOMPARE(m_messages.m_texts.size(), 1);
            QVERIFY2(m_messages.m_texts[0].contains(Path(c.name)), qPrintable(m_messages.m_texts[0]));
            for (const QString& part : c.reason)
                QVERIFY2(m_messages.m_texts[0].contains(part), qPrintable(m_messages.m_texts[0]));
            QCOMPARE(m_main->Session().Options().m_simulation[0].NbElectron, electrons);
            QCOMPARE(m_main->Session().Options().m_simulation[0].NbStepEnergy, 1);
            QCOMPARE(m_main->Session().FilePath(), file);
            QCOMPARE(Outline(*ResultTree(*m_main)), tree);
            QCOMPARE(UpperStatusRow(*m_main)->Text(1), status);
            QVERIFY(window);
        }

        // A good configuration file replaces the options: the tree and the
        // windows go with them.
        m_dialogs.m_answers.push_back({QString(KORVALIS_EXAMPLES_DIR) + "/au_5keV.kvc"});
        Command(*m_main, "mmFileOpen")->trigger();
        QVERIFY(!window);
        QCOMPARE(ResultTree(*m_main)->topLevelItemCount(), 0);
        QCOMPARE(m_main->Session().Options().m_general[0].GetFileName(), std::string("au_5keV"));
    }

    // File > Batch: the chosen files that exist, in the order chosen, run at
    // once; the window stays open after the run.
    void batch()
    {
        const QString examples(KORVALIS_EXAMPLES_DIR);
        for (const char* name : {"cu_20keV", "au_5keV", "c_30keV"}) {
            m_dialogs.m_answers.clear();
            m_dialogs.m_answers.push_back({examples + "/" + name + ".kvc"});
            Command(*m_main, "mmFileOpen")->trigger();
            m_main->Session().Options().m_simulation[0].NbElectron = 20;
            m_main->Session().Options().m_resultGeneral[0].SaveFile = false;
            m_dialogs.m_answers.push_back({Path(QString(name) + ".kvc")});
            Command(*m_main, "mmFileSaveAs")->trigger();
        }
        m_dialogs.m_answers.push_back(
            {Path("c_30keV.kvc"), Path("missing.kvc"), Path("cu_20keV.kvc"), Path("au_5keV.kvc")});
        QSignalSpy ended(m_main.get(), &TFMain::SimulationEnded);
        Command(*m_main, "mmFileBatch")->trigger();
        QVERIFY(m_main->Session().IsRunning());
        QVERIFY(!ResultTree(*m_main)->isEnabled());
        QVERIFY(ended.wait(60000));
        const SOption& options = m_main->Session().Options();
        QCOMPARE(options.m_count, 3);
        QCOMPARE(options.m_general[0].GetFileName(), std::string("c_30keV"));
        QCOMPARE(options.m_general[1].GetFileName(), std::string("cu_20keV"));
        QCOMPARE(options.m_general[2].GetFileName(), std::string("au_5keV"));
        QCOMPARE(ResultTree(*m_main)->topLevelItemCount(), 3);
        QVERIFY(ResultTree(*m_main)->isEnabled());
        QVERIFY(m_main->isVisible());
        QVERIFY(!m_main->Session().Application().IsBatch());
    }

    // Saves that cannot be done say so and rename nothing.
    void refusedSaves()
    {
        const std::string name = m_main->Session().Options().m_general[0].GetFileName();
        const QString status = UpperStatusRow(*m_main)->Text(1);
        const QString missing = Path("no/such/folder/run.kvs");
        QFile locked(Path("locked.kvs"));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.write("old\n");
        locked.close();
        QFile::setPermissions(Path("locked.kvs"), QFileDevice::ReadOwner);
        for (const QString& path : {Path("run.txt"), Path("run.KVS"), missing, Path("locked.kvs")}) {
            m_messages.m_texts.clear();
            m_dialogs.m_answers.push_back({path});
            Command(*m_main, "mmFileSaveAs")->trigger();
            QCOMPARE(m_messages.m_texts.size(), 1);
            QVERIFY2(m_messages.m_texts[0].contains(path), qPrintable(m_messages.m_texts[0]));
            QCOMPARE(m_main->Session().Options().m_general[0].GetFileName(), name);
            QCOMPARE(UpperStatusRow(*m_main)->Text(1), status);
        }
        QVERIFY(!QFile::exists(Path("run.txt")));
        QVERIFY(!QFile::exists(Path("run.KVS")));
        QCOMPARE(Contents(Path("locked.kvs")), QByteArray("old\n"));
    }

    // Save with a current file writes configuration 0 into it, names it
    // and loses the default-name mark; Save As of a .kvc makes it current.
    void saveAndSaveAs()
    {
        Command(*m_main, "mmFileSave")->trigger();
        QCOMPARE(m_main->Session().FilePath(), m_main->Session().DefaultConfigurationPath());
        QVERIFY(!m_main->Session().Options().m_general[0].IsDefaultFileName());
        QCOMPARE(UpperStatusRow(*m_main)->Text(1), QString("default.kvc"));

        m_dialogs.m_answers.push_back({Path("my.run.kvc")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QVERIFY(QFile::exists(Path("my.run.kvc")));
        QCOMPARE(m_main->Session().FilePath(), Path("my.run.kvc").toStdString());
        QCOMPARE(UpperStatusRow(*m_main)->Text(1), QString("my.run.kvc"));
        QCOMPARE(m_main->SaveDialogSettings().m_folder, m_folder.path());
    }

    // Save As onto an existing configuration file replaces it: nothing of
    // what it held stays (a stale [Path] would send the next run's results
    // elsewhere without a word). What the configuration's own file holds
    // beside the options goes with it, and Save onto that file keeps it.
    void saveAsReplacesTheFile()
    {
        const QByteArray stale =
            "[Path]\nResultsPath=" + Path("elsewhere").toUtf8() + "\n[Extra]\nNote=1\n[OptionSimulation]\nStray=1\n";
        const auto writeStale = [&] {
            QFile file(Path("over2.kvc"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(stale);
        };
        const auto resultFolderOnOpen = [&] {
            std::unique_ptr<TFMain> check = NewWindow();
            check->OpenFile(Path("over2.kvc"));
            return check->Session().Options().m_applicationData[0].m_resultFolder;
        };
        // The start-up configuration, whose default.kvc names no folder.
        writeStale();
        m_dialogs.m_answers.push_back({Path("over2.kvc")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QVERIFY2(m_messages.m_texts.isEmpty(), qPrintable(m_messages.m_texts.join("\n")));
        const QString defaults = QString::fromStdString(m_main->Session().DefaultConfigurationPath());
        QCOMPARE(Contents(Path("over2.kvc")), Contents(defaults));
        QCOMPARE(resultFolderOnOpen(), m_main->Session().Application().m_applicationDataAndOption.m_resultFolder);

        // A configuration whose own file names its result folder.
        QFile own(Path("own.kvc"));
        QVERIFY(QFile::copy(QString(KORVALIS_EXAMPLES_DIR) + "/cu_20keV.kvc", own.fileName()));
        QVERIFY(own.setPermissions(own.permissions() | QFileDevice::WriteOwner));
        QVERIFY(own.open(QIODevice::Append));
        own.write("[Path]\nResultsPath=" + Path("mine").toUtf8() + "\n");
        own.close();
        m_main->OpenFile(own.fileName());
        writeStale();
        m_main->SaveFile(Path("over2.kvc"));
        const QByteArray saved = Contents(Path("over2.kvc"));
        for (const char* gone : {"elsewhere", "[Extra]", "Stray"})
            QVERIFY2(!saved.contains(gone), gone);
        QCOMPARE(resultFolderOnOpen(), Path("mine").toStdString());

        // Save onto it keeps what was added there since.
        QFile added(Path("over2.kvc"));
        QVERIFY(added.open(QIODevice::Append));
        added.write("[Extra]\nNote=2\n");
        added.close();
        Command(*m_main, "mmFileSave")->trigger();
        QVERIFY(Contents(Path("over2.kvc")).contains("[Extra]\nNote=2\n"));
        QCOMPARE(resultFolderOnOpen(), Path("mine").toStdString());
        QVERIFY2(m_messages.m_texts.isEmpty(), qPrintable(m_messages.m_texts.join("\n")));
    }

    // Save writes the file the status names and no other: the simulation
    // file opened or saved last, with its results, or the configuration file
    // opened last, with its configuration. What Save wrote opens again as
    // what it holds.
    void saveWritesTheCurrentFileOnly()
    {
        OpenAndRunCopper(*m_main);
        m_dialogs.m_answers.push_back({Path("a.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();
        QVERIFY(QFile::copy(QString(KORVALIS_EXAMPLES_DIR) + "/au_5keV.kvc", Path("au.kvc")));
        const QString defaults = QString::fromStdString(m_main->Session().DefaultConfigurationPath());
        using Steps = std::vector<std::pair<const char*, QString>>;
        const struct {
            Steps steps;
            QString saved;
            int z;
        } cases[] = {
            {{{"mmFileOpen", "a.kvs"}}, "a.kvs", 29},
            {{{"mmFileOpen", "au.kvc"}, {"mmFileOpen", "a.kvs"}}, "a.kvs", 29},
            {{{"mmFileOpen", "a.kvs"}, {"mmFileOpen", "au.kvc"}}, "au.kvc", 79},
            {{{"mmFileOpen", "au.kvc"}, {"mmFileOpen", "a.kvs"}, {"mmFileSaveAs", "b.kvs"}}, "b.kvs", 29},
        };
        for (const auto& c : cases) {
            m_main = NewWindow();
            for (const auto& [command, name] : c.steps) {
                m_dialogs.m_answers.push_back({Path(name)});
                Command(*m_main, command)->trigger();
            }
            QCOMPARE(UpperStatusRow(*m_main)->Text(1), c.saved);
            std::map<QString, QByteArray> others;
            for (const QString& file : {defaults, Path("au.kvc"), Path("a.kvs"), Path("b.kvs")})
                if (file != Path(c.saved))
                    others[file] = Contents(file);
            QVERIFY(QFile::remove(Path(c.saved)));
            Command(*m_main, "mmFileSave")->trigger();
            QVERIFY2(m_messages.m_texts.isEmpty(), qPrintable(m_messages.m_texts.join("\n")));
            QVERIFY(m_dialogs.m_answers.empty());
            QCOMPARE(UpperStatusRow(*m_main)->Text(1), c.saved);
            for (const auto& [file, bytes] : others)
                QVERIFY2(Contents(file) == bytes, qPrintable(file + " changed"));

            std::unique_ptr<TFMain> check = NewWindow();
            m_dialogs.m_answers.push_back({Path(c.saved)});
            Command(*check, "mmFileOpen")->trigger();
            QCOMPARE(check->Session().Options().m_specimen[0].Region[0].Element[0].Z, c.z);
            QCOMPARE(check->Session().Results().m_count, c.saved.endsWith("kvs") ? 1 : 0);
        }
    }

    // An opened simulation file is served as a run is: its backscatter
    // coefficient in the status, and the Graphic menu by Alt+G and by a
    // right click on a result window.
    // A simulation file of a few kB that declares a million run points and
    // holds no results (a map scanned or only stepped, a series of energies)
    // opens within 100 MB: Open builds at most a level of LevelItems items,
    // each group builds its children when unfolded and no more, and the
    // last run point is found in its place.
    void simulationFileOfAMillionDeclaredRunPointsOpensSmall()
    {
        SOption options = m_main->Session().Options();
        QVERIFY(!ReadConfigurationFile(std::string(KORVALIS_EXAMPLES_DIR) + "/cu_20keV.kvc", options, 0,
                                       m_main->Session().Application().m_applicationDataAndOption)
                     .m_error);
        WriteDeclaredMap(options, Path("map.kvs").toStdString());
        WriteDeclaredMap(options, Path("stepped.kvs").toStdString(), false);
        WriteDeclaredEnergies(options, Path("energies.kvs").toStdString());
        const struct {
            const char* file;
            QStringList unfolded;
        } cases[] = {
            {"map.kvs", {"20 keV", "999 nm (X)", "999 nm (Y)"}},
            {"stepped.kvs", {"20 keV", "999 nm (X)", "999 nm (Y)"}},
            {"energies.kvs", {"99920 \u2013 100019.9 keV", "100019.9 keV"}},
        };
        for (const auto& c : cases) {
            QVERIFY(QFileInfo(Path(c.file)).size() < 20000);
            const std::uint64_t before = ResidentBytes();
            m_dialogs.m_answers.push_back({Path(c.file)});
            Command(*m_main, "mmFileOpen")->trigger();
            QVERIFY2(m_messages.m_texts.isEmpty(), qPrintable(m_messages.m_texts.join("\n")));
            QTreeWidget& tree = *ResultTree(*m_main);
            QVERIFY2(CountItems(tree.invisibleRootItem()) <= LevelItems, c.file);
            QTreeWidgetItem* item = tree.topLevelItem(tree.topLevelItemCount() - 1);
            QStringList unfolded;
            while (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) {
                QCOMPARE(item->childCount(), 0);
                unfolded << item->text(0);
                item->setExpanded(true);
                QVERIFY2(CountItems(item) <= LevelItems, c.file);
                item = item->child(item->childCount() - 1);
            }
            QCOMPARE(unfolded, c.unfolded);
            const QTreeWidgetItem* bse = item->parent()->child(1);
            QCOMPARE(bse->text(0), QString("BSE"));
            QCOMPARE(bse->child(0)->data(0, CFormResultHandle::NodeRole).value<SNodeData>().RunIndex, 999999);
            QVERIFY2(ResidentBytes() < before + 100u * 1024 * 1024, c.file);
        }
    }

    void openedSimulationFileServesTheGraphicMenu()
    {
        OpenAndRunCopper(*m_main);
        const QString backscatter = LowerStatusRow(*m_main)->Text(5);
        QVERIFY2(!backscatter.startsWith("n : 0.0000000"), qPrintable(backscatter));
        m_dialogs.m_answers.push_back({Path("run.kvs")});
        Command(*m_main, "mmFileSaveAs")->trigger();

        m_main = NewWindow();
        m_dialogs.m_answers.push_back({Path("run.kvs")});
        Command(*m_main, "mmFileOpen")->trigger();
        QCOMPARE(LowerStatusRow(*m_main)->Text(0), QString("1/1"));
        QCOMPARE(LowerStatusRow(*m_main)->Text(5), backscatter);
        CExportAnswers answers;
        answers.m_dataName = Path("bse.txt");
        m_main->GraphicCommands().SetDialogs(&answers);
        QVERIFY(m_main->FormResultHandle().ClickItem(FindLeaf(*ResultTree(*m_main), 5)) != nullptr);
        QApplication::setActiveWindow(m_main.get());
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));

        // Alt+G, then Save Data, the second item, by the keys.
        auto* graphic = FindControl<QMenu>(*m_main, "mmGraphic");
        QTest::keyClick(m_main.get(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(graphic->isVisible());
        QTest::keyClick(graphic, Qt::Key_Down);
        QTest::keyClick(graphic, Qt::Key_Return);
        QTRY_VERIFY(!graphic->isVisible());
        QCOMPARE(answers.m_dataAsked, 1);
        QVERIFY(Contents(Path("bse.txt")).size() > 100);

        // A right click inside another window brings it to the front with the menu.
        auto* first = ResultFrame(*m_main)->activeSubWindow();
        auto* other = m_main->FormResultHandle().ClickItem(FindLeaf(*ResultTree(*m_main), 6));
        QVERIFY(other != nullptr && other != first);
        ResultFrame(*m_main)->setActiveSubWindow(first);
        auto* chart = other->findChild<CChartView*>();
        QVERIFY(chart != nullptr);
        // The right button's press, and the context menu event the platform
        // sends with it.
        const QPoint at = chart->viewport()->rect().center();
        QTest::mousePress(chart->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, chart->viewport()->mapToGlobal(at));
        QApplication::sendEvent(chart->viewport(), &click);
        QTRY_VERIFY(graphic->isVisible());
        QCOMPARE(ResultFrame(*m_main)->activeSubWindow(), other);
        QVERIFY(Command(*m_main, "SaveAs1")->isEnabled());
        QTest::keyClick(graphic, Qt::Key_Escape);
        QTRY_VERIFY(!graphic->isVisible());
        m_main->GraphicCommands().SetDialogs(nullptr);
    }
};

QTEST_MAIN(FileCommandsTest)
#include "tst_FileCommands.moc"
