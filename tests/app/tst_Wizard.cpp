#include "AppTestSupport.h"
#include "DialogTesting.h"
#include "FakeFileDialogs.h"
#include "MainWindowControls.h"
#include "ModalDriver.h"
#include "ResultTreeItems.h"

#include "app/CFormResultHandle.h"
#include "app/CStatusRow.h"
#include "app/TFMain.h"
#include "app/results/CResultWindow.h"
#include "dialogs/TFOptionSpecimen.h"

#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The main window started in a working folder of its own.
class CStartedWindow
{
public:
    CStartedWindow() : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_folder.path());
        QString message;
        m_started = m_window.FormCreate(&message);
        if (!m_started)
            qWarning("%s", qPrintable(message));
        m_window.show();
    }
    ~CStartedWindow() { QDir::setCurrent(m_previous); }

    QTemporaryDir m_folder;
    QString m_previous;
    TFMain m_window;
    bool m_started = false;
};

// The example written into the working folder under name, with its
// electron count and its result files on.
std::string WriteSaving(const CWorkingFolder& folder, const char* example, const char* name, int electrons)
{
    const std::string path = folder.WriteExample(example, name, electrons);
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    QString text = QString::fromLatin1(file.readAll());
    file.close();
    text.replace(QRegularExpression(QStringLiteral("SaveFile=\\d+")), QStringLiteral("SaveFile=1"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toLatin1());
    return path;
}

QByteArray Bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// File > New walked page by page with Next, the electron count changed on
// the first page, and Finish on the last.
void NewWithElectrons(TFMain& window, const QString& electrons)
{
    const auto next = [](QDialog& dialog) { Press(dialog, "bttnNext"); };
    CModalDriver driver({
        {"Option Simulation",
         [&electrons](QDialog& dialog) {
             Type(dialog, "edNbElectron", electrons);
             Press(dialog, "bttnNext");
         }},
        {"Option Specimen", next},
        {"Option X-Ray", next},
        {"Advanced Option", next},
        {"Physics Model", next},
        {"Result General Option", next},
        {"Result Trajectory Option", next},
        {"Result Distribution Option", [](QDialog& dialog) { Press(dialog, "bttnOk"); }},
    });
    Command(window, "mmFileNew")->trigger();
}

QString FolderName(TFMain& window, int run)
{
    return QFileInfo(QString::fromStdString(window.Session().Results().m_resultGeneral[run].m_resultFolder))
        .dir()
        .dirName();
}

// The pages of File > New, each filled in and left with Next, the last with
// Ok: 25 electrons at 15 keV on silicon, no result files; channels gets the
// channel count the X-ray page shows.
std::map<QString, CModalDriver::Action> NewWizardPages(QString& channels)
{
    auto next = [](QDialog& dialog) { Press(dialog, "bttnNext"); };
    return {
        {"Option Simulation",
         [](QDialog& dialog) {
             Type(dialog, "edNbElectron", "25");
             Type(dialog, "edStartEnergy", "15");
             Press(dialog, "bttnNext");
         }},
        // The specimen's one region made of silicon in the element dialog.
        {"Option Specimen",
         [](QDialog& dialog) {
             QTimer::singleShot(0, &dialog, [&dialog] {
                 static_cast<TFOptionSpecimen&>(dialog).EditRegionElements(0);
                 Press(dialog, "bttnNext");
             });
         }},
        {"Option element for the region 1",
         [](QDialog& dialog) {
             TypeIntoCell(Control<QTableWidget>(dialog, "strgrdElement"), 1, 2, "14");
             Press(dialog, "bttnOk");
         }},
        // The channel count follows the energy the first page stored.
        {"Option X-Ray",
         [&channels](QDialog& dialog) {
             channels = Text(dialog, "edNbChannel");
             Press(dialog, "bttnNext");
         }},
        {"Advanced Option", next},
        {"Physics Model", next},
        {"Result General Option",
         [](QDialog& dialog) {
             Control<QRadioButton>(dialog, "rdgrpSaveResultItem1")->setChecked(true);
             Press(dialog, "bttnNext");
         }},
        {"Result Trajectory Option", next},
        {"Result Distribution Option", [](QDialog& dialog) { Press(dialog, "bttnOk"); }},
    };
}

}  // namespace

class WizardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // File > New walks the pages with Next and ends with Finish on the last
    // one; the run starts on what the pages stored and finishes.
    void newWalksThePagesToARun()
    {
        {
            CStartedWindow started;
            QVERIFY(started.m_started);
            TFMain& window = started.m_window;
            QString channels;
            CModalDriver driver(NewWizardPages(channels));
            Command(window, "mmFileNew")->trigger();
            QCOMPARE(driver.m_seen,
                     (QStringList{"Option Simulation", "Option Specimen", "Option element for the region 1",
                                  "Option X-Ray", "Advanced Option", "Physics Model", "Result General Option",
                                  "Result Trajectory Option", "Result Distribution Option"}));
            CSimulationSession& session = window.Session();
            QCOMPARE(session.Options().m_simulation[0].NbElectron, 25);
            QCOMPARE(channels, QString("1500"));
            const SRegion& region = session.Options().m_specimen[0].Region[0];
            QCOMPARE(region.Label, std::string("Si"));
            QCOMPARE(region.Element[0].Z, 14);
            QVERIFY(region.Element[0].AtomicDensity > 0.0);
            QVERIFY(!session.Options().m_resultGeneral[0].SaveFile);
            QTRY_VERIFY_WITH_TIMEOUT(!session.IsRunning() && Command(window, "mmFileNew")->isEnabled(), 60000);
            QCOMPARE(session.GetLastRunCount(), 1);
            QCOMPARE(session.GetLastCompletedRunCount(), 1);
        }
    }

    // Cancel on a page ends the wizard without a run; the pages before keep
    // what their Next stored.
    void cancelEndsTheWizard()
    {
        {
            CStartedWindow started;
            QVERIFY(started.m_started);
            TFMain& window = started.m_window;
            CModalDriver driver({
                {"Option Simulation",
                 [](QDialog& dialog) {
                     Type(dialog, "edBeamDiameter", "42");
                     Press(dialog, "bttnNext");
                 }},
                {"Option Specimen", [](QDialog& dialog) { Press(dialog, "bttnNext"); }},
                {"Option X-Ray", [](QDialog& dialog) { Press(dialog, "bttnCancel"); }},
            });
            Command(window, "mmFileNew")->trigger();
            QCOMPARE(driver.m_seen, (QStringList{"Option Simulation", "Option Specimen", "Option X-Ray"}));
            QCOMPARE(window.Session().Options().m_simulation[0].BeamDiameter, 42.0);
            QVERIFY(!window.Session().IsRunning());
            QCOMPARE(window.Session().GetLastRunCount(), 0);
        }
    }

    // After a batch, the wizard edits configuration 0 and Finish runs the
    // batch again; the configuration it changed is a new one: no result
    // folder, tree entry or caption names its results after the file it
    // came from, and Save asks for a name instead of writing that file. A
    // wizard that changed nothing leaves the name and the file.
    void changedConfigurationIsANewOne()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        CFakeFileDialogs dialogs;
        window.SetFileDialogs(&dialogs);
        const std::string carbon = WriteSaving(started.folder, "c_30keV.kvc", "c.kvc", 20);
        const std::string gold = WriteSaving(started.folder, "au_5keV.kvc", "au.kvc", 20);
        window.Session().Application().SetBatch(false);
        window.RunBatch({carbon, gold});
        QVERIFY(WaitForRunEnd(window, 60000));
        QCOMPARE(FolderName(window, 0), QString("c_001"));
        QCOMPARE(UpperStatusRow(window)->Text(1), QString("c.kvc"));

        {
            CModalDriver driver({{"Option Simulation", [](QDialog& dialog) { Press(dialog, "bttnCancel"); }}});
            Command(window, "mmFileNew")->trigger();
        }
        QCOMPARE(window.Session().Options().m_general[0].GetFileName(), std::string("c"));
        QCOMPARE(UpperStatusRow(window)->Text(1), QString("c.kvc"));

        NewWithElectrons(window, "30");
        QVERIFY(WaitForRunEnd(window, 60000));
        QCOMPARE(window.Session().GetLastCompletedRunCount(), 2);
        const SOption& options = window.Session().Options();
        QCOMPARE(options.m_simulation[0].NbElectron, 30);
        QCOMPARE(options.m_general[0].GetFileName(), std::string("new"));
        QCOMPARE(options.m_general[1].GetFileName(), std::string("au"));
        // Named after what made the results: the elements, energy and electrons.
        QVERIFY2(!FolderName(window, 0).startsWith("c_") && FolderName(window, 0).contains("_30keV_30e_"),
                 qPrintable(FolderName(window, 0)));
        QCOMPARE(FolderName(window, 1), QString("au_002"));
        QCOMPARE(ResultTree(window)->topLevelItem(0)->text(0), QString("new"));
        CResultWindow* chart = window.FormResultHandle().ClickItem(FindLeaf(*ResultTree(window), 5, 0));
        QVERIFY(chart != nullptr);
        QVERIFY2(chart->windowTitle().endsWith("(new, Energy: 30keV)"), qPrintable(chart->windowTitle()));

        QCOMPARE(UpperStatusRow(window)->Text(1), QString("No File"));
        const QByteArray before = Bytes(carbon);
        Command(window, "mmFileSave")->trigger();
        QCOMPARE(dialogs.m_shown.size(), std::size_t{1});
        QCOMPARE(dialogs.m_shown[0].m_title, QString("Save"));
        QCOMPARE(Bytes(carbon), before);
        window.SetFileDialogs(nullptr);
    }

    // A wizard passed through without an edit, on a configuration file whose
    // stored channel count and solid angle are not those the run derives
    // (as the program wrote them before it stored the derived ones): the
    // configuration keeps its name and its file.
    void passingThroughKeepsTheFile()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        const std::string path = started.folder.WriteExample("feni_15keV.kvc", "feni.kvc", 20);
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(file.readAll());
        file.close();
        text.replace(QRegularExpression(QStringLiteral("NbChannel=\\d+")), QStringLiteral("NbChannel=1024"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
        file.close();
        window.OpenFile(QString::fromStdString(path));
        QCOMPARE(window.Session().Options().m_general[0].GetFileName(), std::string("feni"));
        const auto next = [](QDialog& dialog) { Press(dialog, "bttnNext"); };
        for (const char* last : {"Option X-Ray", "Result Distribution Option"}) {
            std::map<QString, CModalDriver::Action> actions;
            for (const char* page :
                 {"Option Simulation", "Option Specimen", "Option X-Ray", "Advanced Option", "Physics Model",
                  "Result General Option", "Result Trajectory Option", "Result Distribution Option"})
                actions[page] = next;
            actions[last] = [](QDialog& dialog) { Press(dialog, "bttnCancel"); };
            CModalDriver driver(actions);
            Command(window, "mmFileNew")->trigger();
            QCOMPARE(driver.m_seen.last(), QString(last));
            QCOMPARE(window.Session().Options().m_general[0].GetFileName(), std::string("feni"));
            QCOMPARE(window.Session().Options().m_general[0].m_sourceFile, path);
            QCOMPARE(UpperStatusRow(window)->Text(1), QString("feni.kvc"));
        }
    }
};

QTEST_MAIN(WizardTest)
#include "tst_Wizard.moc"
