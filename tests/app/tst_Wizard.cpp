#include "DialogTesting.h"
#include "MainWindowControls.h"
#include "ModalDriver.h"

#include "app/TFMain.h"
#include "app/CStatusRow.h"
#include "dialogs/TFOptionSpecimen.h"

#include <QRadioButton>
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
            auto next = [](QDialog& dialog) { Press(dialog, "bttnNext"); };
            QString channels;
            CModalDriver driver({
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
            });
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
};

QTEST_MAIN(WizardTest)
#include "tst_Wizard.moc"
