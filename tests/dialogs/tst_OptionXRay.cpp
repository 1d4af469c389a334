/*
 * Drives the X-ray detector option dialog through its widgets and checks both what it shows and
 * what Ok writes back into the record. Each test builds a record from the handle's defaults, opens
 * the dialog on it through Open with a shared simulation whose energies set the channel counts,
 * edits controls by object name, then presses Ok. A CMessageRecorder catches error messages so
 * tests can count them and read their text and caption. The locale is fixed to US English once,
 * and init resets the simulation before every test because several tests change its energies.
 */
#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/TFOptionXRay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Fills a record from the option handle after ResetToDefault, giving each test the stock settings
// to edit.
SOptionXRayDetector Defaults()
{
    SOptionXRayDetector record;
    COptionXRayDetectorHandle handle;
    handle.ResetToDefault();
    handle.GetOption(record);
    return record;
}

}  // namespace

class OptionXRayTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Simulation handed to every dialog that Open builds; the dialog reads its energies to compute
    // channel counts, which channelCounts shows by changing them while the dialog is open.
    SOptionSimulation m_simulation;

    std::unique_ptr<TFOptionXRay> Open(SOptionXRayDetector& record)
    {
        // Static so the address handed to the dialog stays valid after Open returns, for as long
        // as the dialog lives.
        static COptionDialog::Status status = COptionDialog::StatusNext;
        auto dialog =
            std::make_unique<TFOptionXRay>(&record, &m_simulation, m_folder.path().toStdString(), false, &status);
        // Shows and activates the dialog so that focus moves and focus-out events behave as they
        // would for a user.
        ShowActive(*dialog);
        return dialog;
    }

private slots:
    // With US English, numbers display with a dot, as in "0.00004", and "1,5" in fieldMessages
    // fails to parse.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        // Reset before every test because channelCounts and channelCountsOfASeries alter the
        // energies; 20000 eV is the energy the expected counts derive from.
        m_simulation = SOptionSimulation();
        m_simulation.StartEnergy = m_simulation.IncidentEnergy = 20000.0;
    }

    void channelCounts()
    {
        SOptionXRayDetector record = Defaults();
        // The stored 1234 is not shown: the dialog displays 2000, the count computed from 20000 eV
        // at the default item.
        record.NbChannel = 1234;
        auto dialog = Open(record);
        auto* combo = Control<QComboBox>(*dialog, "cmbbxeVChannel");
        QCOMPARE(Text(*dialog, "edNbChannel"), QString("2000"));
        // Counts at 20000 eV for items 0 to 3, matching 5, 10, 20 and 40 eV per channel, so 20000
        // / 5 = 4000 and 20000 / 40 = 500.
        const QString counts[] = {"4000", "2000", "1000", "500"};
        for (int item = 0; item < 4; ++item) {
            combo->setCurrentIndex(item);
            QCOMPARE(Text(*dialog, "edNbChannel"), counts[item]);
        }
        // The energy is read at each computation.
        m_simulation.StartEnergy = m_simulation.IncidentEnergy = 15000.0;
        combo->setCurrentIndex(0);
        // 15000 / 5 = 3000 at item 0, so the new energy was used without reopening the dialog.
        QCOMPARE(Text(*dialog, "edNbChannel"), QString("3000"));
        // Typed text naming no item counts as 10 eV per channel.
        combo->setEditText("7 eV");
        // 15000 / 10 = 1500, the same as the 10 eV item.
        QCOMPARE(Text(*dialog, "edNbChannel"), QString("1500"));
        Press(*dialog, "bttnOk");
        // Ok stores the computed count rather than the 1234 the record came in with, and the typed
        // text stores code 2.
        QCOMPARE(record.NbChannel, 1500);
        QCOMPARE(record.TypeeVChannel, std::int8_t(2));
    }

    // A series of energies: the greyed count gives the range the run points
    // use, and Ok stores the largest.
    void channelCountsOfASeries()
    {
        m_simulation.MultiEnergy = true;
        m_simulation.StartEnergy = m_simulation.IncidentEnergy = 5000.0;
        m_simulation.EndEnergy = 30000.0;
        m_simulation.StepEnergy = 5000.0;
        m_simulation.NbStepEnergy = 6;
        SOptionXRayDetector record = Defaults();
        auto dialog = Open(record);
        // Start 5000 eV and end 30000 eV at 10 eV per channel give 500 and 3000, joined by an en
        // dash, with the tooltip spelling out both ends.
        QCOMPARE(Text(*dialog, "edNbChannel"), QString::fromUtf8("500\u2013"
                                                                 "3000"));
        QCOMPARE(Control(*dialog, "edNbChannel")->toolTip(), QString("500 channels at 5 keV to 3000 at 30 keV"));
        Control<QComboBox>(*dialog, "cmbbxeVChannel")->setCurrentIndex(3);
        // Item 3 is 40 eV per channel: 5000 / 40 = 125 and 30000 / 40 = 750.
        QCOMPARE(Text(*dialog, "edNbChannel"), QString::fromUtf8("125\u2013"
                                                                 "750"));
        Press(*dialog, "bttnOk");
        // Ok keeps the largest count of the series, the one at the end energy.
        QCOMPARE(record.NbChannel, 750);
    }

    // Every one-line caption shows its text whole at its place.
    void captionsShowWhole()
    {
        SOptionXRayDetector record = Defaults();
        auto dialog = Open(record);
        // Any captions reported as cut off are joined into the failure message so a failing run
        // names them.
        const QStringList clipped = ClippedCaptions(*dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    }

    void solidAngle()
    {
        SOptionXRayDetector record = Defaults();
        auto dialog = Open(record);
        // The default distance and crystal radius give a solid angle shown as 0.00004.
        QCOMPARE(Text(*dialog, "edSolidAngle"), QString("0.00004"));
        auto* distance = Control<QLineEdit>(*dialog, "edDistanceDetector");
        auto* radius = Control<QLineEdit>(*dialog, "edCrystalRadius");
        // Each focus change leaves the edit whose text was just set, and leaving an edit is what
        // recomputes the solid angle; with distance and radius both 0 it becomes 0.
        distance->setFocus();
        distance->setText("0");
        radius->setFocus();
        radius->setText("0");
        distance->setFocus();
        QCOMPARE(Text(*dialog, "edSolidAngle"), QString("0"));
        // User Define keeps a typed value; unchecking computes it again.
        auto* user = Control<QCheckBox>(*dialog, "chckbxUserDefineSolidAngle");
        // Checking User Define enables the solid angle edit for typing.
        user->setChecked(true);
        QVERIFY(Control(*dialog, "edSolidAngle")->isEnabled());
        Type(*dialog, "edSolidAngle", "0.0123456");
        radius->setFocus();
        // Changing the distance and leaving it would recompute the angle without User Define; here
        // the typed value stays.
        distance->setText("1");
        distance->setFocus();
        QCOMPARE(Text(*dialog, "edSolidAngle"), QString("0.0123456"));
        Press(*dialog, "bttnOk");
        // The typed 0.0123456 is stored rounded, here to 0.01235.
        QCOMPARE(record.SolidAngle, 0.01235);
        QVERIFY(record.UserDefineSolidAngle);
    }

    // Leaving a bad distance: one message, the focus back in the distance,
    // and the solid angle of the defaults.
    void badDistanceOnLeaving()
    {
        CMessageRecorder messages;
        SOptionXRayDetector record = Defaults();
        auto dialog = Open(record);
        auto* distance = Control<QLineEdit>(*dialog, "edDistanceDetector");
        distance->setFocus();
        // "4.." does not parse as a number.
        distance->setText("4..");
        // The window losing the focus, to another window or to the edit's
        // menu, is no leaving of the edit.
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            // Focus-outs with ActiveWindowFocusReason or PopupFocusReason must raise no message.
            QFocusEvent away(QEvent::FocusOut, reason);
            QApplication::sendEvent(distance, &away);
        }
        QVERIFY(messages.m_messages.empty());
        // Moving the focus to another edit is a real leaving: one conversion message, focus
        // returned to the distance, and the default solid angle kept because the bad distance was
        // not used.
        Control<QLineEdit>(*dialog, "edTime")->setFocus();
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text, QString("Error in the field Distance Detector."));
        QCOMPARE(messages.m_messages[0].caption, QString("Conversion Error"));
        QCOMPARE(QApplication::focusWidget(), distance);
        QCOMPARE(Text(*dialog, "edSolidAngle"), QString("0.00004"));
    }

    // Each row pairs an edit with its message; the solid angle row names the edit by its object
    // name.
    void fieldMessages_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("time") << "edTime" << "Error in the field Time.";
        QTest::newRow("window") << "edWindowThickness" << "Error in the field Window Thickness.";
        QTest::newRow("crystal") << "edCrystalThickness" << "Error in the field Crystal Thickness.";
        QTest::newRow("radius") << "edCrystalRadius" << "Error in the field Crystal Radius.";
        QTest::newRow("carbon") << "edCarbonThickness" << "Error in the field Carbon Thickness.";
        QTest::newRow("dead layer") << "edDeadLayerThickness" << "Error in the field DeadLayer Thickness.";
        QTest::newRow("gold") << "edGoldThickness" << "Error in the field Gold Thickness.";
        QTest::newRow("solid angle") << "edSolidAngle" << "Error in the field edSolidAngle.";
        // clang-format on
    }

    void fieldMessages()
    {
        QFETCH(QString, edit);
        CMessageRecorder messages;
        SOptionXRayDetector record = Defaults();
        // User Define enables the solid angle edit so its row can be typed into.
        record.UserDefineSolidAngle = true;
        const SOptionXRayDetector before = record;
        auto dialog = Open(record);
        // "1,5" is not a number under the US English locale.
        Type(*dialog, edit.toLatin1().constData(), "1,5");
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QTEST(messages.m_messages[0].text, "message");
        // Ok with a bad field keeps the dialog open and leaves the record as it was, checked here
        // through DistanceDetector.
        QVERIFY(dialog->isVisible());
        QCOMPARE(record.DistanceDetector, before.DistanceDetector);
    }

    void codeFallbacks_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("crystal");
        QTest::addColumn<int>("storedChannel");
        QTest::addColumn<int>("storedWindow");
        QTest::addColumn<int>("storedCrystal");
        QTest::addColumn<bool>("thicknessEnabled");
        // Channel 9, window 0 and crystal 5 are stored as 2, 1 and 2 with the thickness enabled;
        // the other rows keep their codes and disable the window thickness.
        QTest::newRow("outside") << 9 << 0 << 5 << 2 << 1 << 2 << true;
        QTest::newRow("user window") << 4 << 3 << 1 << 4 << 3 << 1 << false;
        QTest::newRow("no window") << 1 << 2 << 2 << 1 << 2 << 2 << false;
    }

    void codeFallbacks()
    {
        QFETCH(int, channel);
        QFETCH(int, window);
        QFETCH(int, crystal);
        SOptionXRayDetector record = Defaults();
        record.TypeeVChannel = static_cast<std::int8_t>(channel);
        record.TypeWindow = static_cast<std::int8_t>(window);
        record.TypeCrystal = static_cast<std::int8_t>(crystal);
        auto dialog = Open(record);
        // The window code decides whether the window thickness edit is enabled when the dialog
        // opens.
        QTEST(Control(*dialog, "edWindowThickness")->isEnabled(), "thicknessEnabled");
        Press(*dialog, "bttnOk");
        QTEST(int(record.TypeeVChannel), "storedChannel");
        QTEST(int(record.TypeWindow), "storedWindow");
        QTEST(int(record.TypeCrystal), "storedCrystal");
    }
};

QTEST_MAIN(OptionXRayTest)
#include "tst_OptionXRay.moc"
