/*
 * Checks behaviour the option dialogs share through their button panel. In wizard mode the buttons
 * write the caller's status byte, and Ok, Finish and Next store the record. The panel's layout and
 * size change with wizard mode and with the page's place in the wizard. Save Default and Load
 * Default move values between the controls and default.kvc in the dialog's folder, and only a
 * later Ok changes the record.
 */
#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/TFOptionAdvanced.h"
#include "dialogs/TFOptionPhysicsModel.h"
#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFResultDistribution.h"
#include "dialogs/TFResultGeneral.h"
#include "dialogs/TFResultSpecial.h"
#include "dialogs/TFResultTrajectory.h"

#include <QButtonGroup>
#include <QFile>
#include <QFrame>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// A failed open records the failure and returns from this helper only, so the calling test goes
// on; the file closes on return, before any dialog reads it.
void WriteAll(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that does not open reads as empty, so the comparison fails instead of the test stopping.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class OptionFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void statusByte_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stored");
        QTest::newRow("wizard Finish") << true << "bttnOk" << 2 << true;
        QTest::newRow("wizard Next") << true << "bttnNext" << 1 << true;
        QTest::newRow("wizard Cancel") << true << "bttnCancel" << 0 << false;
        // Rows expecting 7 check that the byte keeps the value the test put in it beforehand.
        QTest::newRow("wizard close box") << true << "close" << 7 << false;
        // Escape means Cancel: the wizard stops.
        QTest::newRow("wizard Escape") << true << "escape" << 0 << false;
        // Outside wizard mode no action writes the byte.
        QTest::newRow("normal Ok") << false << "bttnOk" << 7 << true;
        QTest::newRow("normal Cancel") << false << "bttnCancel" << 7 << false;
        QTest::newRow("normal close box") << false << "close" << 7 << false;
        QTest::newRow("normal Escape") << false << "escape" << 7 << false;
    }

    // The caller's status byte: written only in wizard mode and only by the
    // buttons; the record only by Finish / Ok and Next.
    void statusByte()
    {
        QFETCH(bool, wizard);
        QFETCH(QString, action);
        QTemporaryDir folder;
        SOptionResultGeneral record;
        // SaveFile starts true and item 1 is chosen before the action, so a stored record shows
        // SaveFile as false.
        record.SaveFile = true;
        // Starts at 7, so an untouched byte can be told apart from the 0, 1 and 2 the wizard
        // writes.
        auto status = static_cast<COptionDialog::Status>(7);
        TFResultGeneral dialog(&record, folder.path().toStdString(), wizard, &status);
        ShowActive(dialog);
        Control<QRadioButton>(dialog, "rdgrpSaveResultItem1")->setChecked(true);
        if (action == "close")
            dialog.close();
        else if (action == "escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            Press(dialog, action.toLatin1().constData());
        QVERIFY(!dialog.isVisible());
        QTEST(int(status), "status");
        QFETCH(bool, stored);
        QCOMPARE(record.SaveFile, !stored);
    }

    void buttonLayouts()
    {
        QTemporaryDir folder;
        COptionDialog::Status status = COptionDialog::StatusNext;
        struct SButton {
            const char* name;
            const char* caption;
            int left;
            bool visible;
            bool enabled;
        };
        // Each listed button must sit at y 10, 75 wide and 25 high, with the given left edge,
        // caption, visibility and enabled state; a failing QCOMPARE returns from the lambda only.
        auto check = [](QWidget& dialog, int panelWidth, std::initializer_list<SButton> buttons) {
            QCOMPARE(Control<QFrame>(dialog, "OptionPanelButton")->size(), QSize(panelWidth, 45));
            for (const SButton& b : buttons) {
                auto* button = Control<QPushButton>(dialog, b.name);
                QCOMPARE(button->text(), QString(b.caption));
                QCOMPARE(button->geometry(), QRect(b.left, 10, 75, 25));
                QCOMPARE(button->isVisibleTo(&dialog), b.visible);
                QCOMPARE(button->isEnabled(), b.enabled);
            }
        };
        SOptionAdvanced advanced;
        // Never shown: isVisibleTo checks visibility relative to the dialog, so the layout can be
        // read without showing it.
        TFOptionAdvanced normal(&advanced, folder.path().toStdString(), false, &status);
        // clang-format off
        check(normal, 350, {{"bttnOk", "Ok", 10, true, true}, {"bttnCancel", "Cancel", 95, true, true},
                            {"bttnSaveDefault", "Save Default", 180, true, true},
                            {"bttnLoadDefault", "Load Default", 265, true, true},
                            {"bttnNext", "Next -->", 265, false, false}});
        // clang-format on
        QCOMPARE(normal.size(), QSize(373, 308));
        TFOptionAdvanced wizard(&advanced, folder.path().toStdString(), true, &status);
        // Wizard mode adds 85 to the panel and to the dialog: Next sits at 350, which is 265 plus
        // 85.
        check(wizard, 435, {{"bttnOk", "Finish", 10, true, true}, {"bttnNext", "Next -->", 350, true, true}});
        QCOMPARE(wizard.size(), QSize(373 + 85, 308));

        SOptionSimulation simulation;
        TFOptionSimulation first(&simulation, folder.path().toStdString(), true, &status);
        // On the first page Finish is shown but disabled.
        check(first, 435, {{"bttnOk", "Finish", 10, true, false}, {"bttnNext", "Next -->", 350, true, true}});
        QCOMPARE(first.size(), QSize(678, 564));

        SOptionResultDistribution distribution;
        TFResultDistribution last(&distribution, folder.path().toStdString(), true, &status);
        // On the last page Next is hidden and the panel keeps its normal width of 350.
        check(last, 350, {{"bttnOk", "Finish", 10, true, true}, {"bttnNext", "Next -->", 350, false, false}});
        QCOMPARE(last.size(), QSize(808, 447));

        // The other widened pages.
        SOptionPhysicsModel physics;
        SOptionResultGeneral general;
        SOptionResultTrajectory trajectory;
        // Each of these pages widens by the same 85 in wizard mode; an empty folder path suffices
        // to measure the size.
        QCOMPARE(TFOptionPhysicsModel(&physics, "", true, &status).size(), QSize(637 + 85, 551));
        QCOMPARE(TFResultGeneral(&general, "", true, &status).size(), QSize(375 + 85, 156));
        QCOMPARE(TFResultTrajectory(&trajectory, "", true, &status).size(), QSize(371 + 85, 251));
        // The same page outside wizard mode keeps its own width.
        QCOMPARE(TFResultTrajectory(&trajectory, "", false, &status).size(), QSize(371, 251));

        SOptionResultSpecial special;
        TFResultSpecial specialDialog(&special, "");
        // This dialog takes no wizard flag; its panel goes by another name and Next stays hidden.
        QVERIFY(specialDialog.findChild<QFrame*>("pnlbttnOption") != nullptr);
        QVERIFY(!Control<QPushButton>(specialDialog, "bttnNext")->isVisibleTo(&specialDialog));
    }

    // Save Default writes the edited values, Cancel keeps them from the record.
    void saveDefaultThenCancel()
    {
        QTemporaryDir folder;
        SOptionAdvanced record;
        const SOptionAdvanced before = record;
        COptionDialog::Status status = COptionDialog::StatusNext;
        TFOptionAdvanced dialog(&record, folder.path().toStdString(), true, &status);
        ShowActive(dialog);
        Type(dialog, "edNbWindow", "77");
        Type(dialog, "edFK", "0.25");
        Press(dialog, "bttnSaveDefault");
        // Save Default leaves the dialog open.
        QVERIFY(dialog.isVisible());
        Press(dialog, "bttnCancel");
        // Cancel in wizard mode writes 0 and leaves NbWindow and FactorK in the record as they
        // were.
        QCOMPARE(status, char(0));
        QCOMPARE(record.NbWindow.m_value, before.NbWindow.m_value);
        QCOMPARE(record.FactorK, before.FactorK);

        COptionAdvancedHandle saved;
        // The file Save Default wrote holds the typed 77 and 0.25.
        saved.ReadOptionFile(folder.filePath("default.kvc").toStdString());
        QCOMPARE(saved.GetNbWindow(), 77);
        QCOMPARE(saved.GetFactorK(), 0.25);
    }

    // Load Default shows the file's values (the handle's defaults for keys
    // the file lacks); Ok stores them.
    void loadDefaultThenOk()
    {
        QTemporaryDir folder;
        WriteAll(folder.filePath("default.kvc"),
                 "[PhysicsModel]\nTypeRandomGenerator=3\nMinimumElectronEnergy=75\n");
        SOptionPhysicsModel record;
        record.TypeMAC = 0;
        record.MinimumElectronEnergy = 500;
        TFOptionPhysicsModel dialog(&record, folder.path().toStdString(), false, nullptr);
        ShowActive(dialog);
        // The edit shows the energy divided by 1000: 500 reads 0.5, and 75 from the file reads
        // 0.075.
        QCOMPARE(Text(dialog, "edElectronEnergyMinimum"), QString("0.5"));
        Press(dialog, "bttnLoadDefault");
        QCOMPARE(Text(dialog, "edElectronEnergyMinimum"), QString("0.075"));
        // Loading changes the controls only; the record keeps 500 until Ok.
        QCOMPARE(record.MinimumElectronEnergy, 500.0);
        Press(dialog, "bttnOk");
        QCOMPARE(record.TypeRandomGenerator, std::int8_t(3));
        QCOMPARE(record.MinimumElectronEnergy, 75.0);
        // The record's TypeMAC of 0 becomes 2 from the handle's defaults.
        QCOMPARE(record.TypeMAC, std::int8_t(2));
    }

    // A bad field stops Save Default: the message, and the file untouched.
    void badFieldStopsSaveDefault()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("default.kvc");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[PhysicsModel]\nIdum=5\n");
        }
        CMessageRecorder messages;
        SOptionPhysicsModel record;
        TFOptionPhysicsModel dialog(&record, folder.path().toStdString(), false, nullptr);
        ShowActive(dialog);
        Type(dialog, "edIdum", "12x");
        Press(dialog, "bttnSaveDefault");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text, QString("Error in the editbox Idum!"));
        // The content is the same byte for byte: the refused save did not write the file.
        QCOMPARE(ReadAll(path), QByteArray("[PhysicsModel]\nIdum=5\n"));
    }

    // A defaults file holding a value the core refuses: the message names
    // it and the dialog keeps what it showed.
    void refusedDefaultFileKeepsControls()
    {
        QTemporaryDir folder;
        WriteAll(folder.filePath("default.kvc"), "[OptionAdvanced]\nNbFilm=300\nNbWindow=-1\n");
        CMessageRecorder messages;
        SOptionAdvanced record;
        const std::int32_t windows = record.NbWindow.m_value;
        TFOptionAdvanced dialog(&record, folder.path().toStdString(), false, nullptr);
        ShowActive(dialog);
        Type(dialog, "edNbFilm", "120");
        Press(dialog, "bttnLoadDefault");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QVERIFY(messages.m_messages[0].text.contains("NbWindow"));
        // The refused file changes no control, so the edit keeps the typed 120 rather than the
        // file's 300.
        QCOMPARE(Text(dialog, "edNbFilm"), QString("120"));
        Press(dialog, "bttnOk");
        QCOMPARE(record.NbFilm.m_value, 120);
        // Ok stores the typed 120, and NbWindow keeps its value from the record.
        QCOMPARE(record.NbWindow.m_value, windows);
    }
};

QTEST_MAIN(OptionFrameTest)
#include "tst_OptionFrame.moc"
