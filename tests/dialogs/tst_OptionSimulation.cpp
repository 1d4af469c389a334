/*
 * Drives the simulation options dialog through Qt Test. Each slot builds an SOptionSimulation
 * record, opens a TFOptionSimulation on it with Open, types into named edits or ticks boxes, and
 * presses Ok. It then checks the record, the message boxes caught by a CMessageRecorder, the
 * focused widget and whether the dialog stayed open. Defaults and AllEnabled supply the starting
 * records. The default locale is fixed once, so the typed and expected numbers read the same on
 * any machine.
 */
#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/TFOptionSimulation.h"
#include "options/COptionSimulationHandle.h"
#include "options/OptionConsistency.h"
#include "platform/CWarningSink.h"

#include <QCheckBox>
#include <QTemporaryDir>

namespace {

// Takes the handle's defaults by resetting a fresh handle and copying its option out with
// GetOption; tests then change only the fields they exercise on top of these values.
SOptionSimulation Defaults()
{
    SOptionSimulation record;
    COptionSimulationHandle handle;
    handle.ResetToDefault();
    handle.GetOption(record);
    return record;
}

// Every series multiple and X-rays on: every edit enabled, so it can take the
// focus.
SOptionSimulation AllEnabled()
{
    // Starts from Defaults, so every field but the three series boxes and X-ray Compute keeps its
    // default value.
    SOptionSimulation record = Defaults();
    record.MultiEnergy = record.MultiPosXInit = record.MultiPosYInit = true;
    record.XRayCompute = true;
    return record;
}

}  // namespace

// Each slot opens its own dialog and checks it; m_folder gives all dialogs one temporary folder
// path, which lives as long as the test object.
class OptionSimulationTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Returns the dialog owned by a unique_ptr, so it is destroyed when the calling slot or block
    // ends; the record is passed by pointer and edited in place on Ok.
    std::unique_ptr<TFOptionSimulation> Open(SOptionSimulation& record, bool wizard = false,
                                             COptionDialog::Status* status = nullptr)
    {
        // The dialog keeps the status pointer past this call, so a caller that passes none gets a
        // static rather than a local that would dangle once Open returns.
        static COptionDialog::Status unused = COptionDialog::StatusNext;
        auto dialog = std::make_unique<TFOptionSimulation>(&record, m_folder.path().toStdString(), wizard,
                                                           status != nullptr ? status : &unused);
        // Focus checks such as hasFocus and QApplication::focusWidget need the window shown and
        // active.
        ShowActive(*dialog);
        return dialog;
    }

private slots:
    // US English makes a dot the decimal sign, which the expected texts such as "34.9999825903"
    // and the refusals of "1,5" rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every one-line caption shows its text whole at its place.
    void captionsShowWhole()
    {
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        // Any names returned are joined into the failure message, so a failure lists every clipped
        // caption at once.
        const QStringList clipped = ClippedCaptions(*dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    }

    // A value longer than its edit shows its beginning (a take-off angle
    // read from a simulation file: 34.9999825903, not its tail).
    void editsShowTheirBeginning()
    {
        COptionSimulationHandle handle;
        handle.ResetToDefault();
        handle.SetTOA(34.9999825903);
        SOptionSimulation record;
        handle.GetOption(record);
        auto dialog = Open(record);
        auto* toa = Control<QLineEdit>(*dialog, "edAngleTOADetector");
        QCOMPARE(toa->text(), QString("34.9999825903"));
        // This checks the premise of the test: if the text fit, its beginning would show whatever
        // the cursor position, and the check below would prove nothing.
        QVERIFY(toa->fontMetrics().horizontalAdvance(toa->text()) > toa->width());
        // The loop would pass the focused edit anyway, so TOA is checked separately to not be that
        // edit.
        QVERIFY(!toa->hasFocus());
        // Every other edit but the one the user is in.
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            QVERIFY2(edit->hasFocus() || edit->cursorPosition() == 0, qPrintable(edit->objectName()));
    }

    // Texts are typed in keV and the record holds eV: "10" becomes 10000.0. The count is the
    // number of points. For 10 to 30 by 5 that is (30 - 10) / 5 + 1 = 5, and 10 to 20 by 3 gives
    // 10, 13, 16 and 19, which is 4 points with the end kept at 20000.
    void energySeries_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("startEV");
        QTest::addColumn<double>("endEV");
        QTest::addColumn<double>("stepEV");
        QTest::addColumn<int>("count");
        // clang-format off
        QTest::newRow("10-30 by 5") << true << "10" << "30" << "5" << 10000.0 << 30000.0 << 5000.0 << 5;
        // Start and end are swapped back into rising order, so the result equals the first row.
        QTest::newRow("swapped") << true << "30" << "10" << "5" << 10000.0 << 30000.0 << 5000.0 << 5;
        QTest::newRow("10-20 by 3") << true << "10" << "20" << "3" << 10000.0 << 20000.0 << 3000.0 << 4;
        // A zero step gives a single point: the end moves to the start and the step falls back to
        // 1000 eV.
        QTest::newRow("step 0") << true << "10" << "20" << "0" << 10000.0 << 10000.0 << 1000.0 << 1;
        // Energies go up: a negative step is taken by its size.
        QTest::newRow("step negative") << true << "10" << "20" << "-2" << 10000.0 << 20000.0 << 2000.0 << 6;
        // With the box unchecked, the typed end and step are ignored: a single point at the start,
        // with the end at the start and the default step.
        QTest::newRow("unchecked") << false << "15" << "40" << "7" << 15000.0 << 15000.0 << 1000.0 << 1;
        // clang-format on
    }

    // Ok must close the dialog. IncidentEnergy is compared to the same startEV column, since a run
    // starts at the series' first energy.
    void energySeries()
    {
        QFETCH(bool, multiple);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, step);
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        Control<QCheckBox>(*dialog, "chckbxMultipleEnergy")->setChecked(multiple);
        Type(*dialog, "edStartEnergy", start);
        Type(*dialog, "edEndEnergy", end);
        Type(*dialog, "edStepEnergy", step);
        Press(*dialog, "bttnOk");
        QVERIFY(!dialog->isVisible());
        QTEST(record.StartEnergy, "startEV");
        QTEST(record.EndEnergy, "endEV");
        QTEST(record.StepEnergy, "stepEV");
        QTEST(record.NbStepEnergy, "count");
        QTEST(record.IncidentEnergy, "startEV");
    }

    // The positions follow the same rules with 1 nm for a missing step.
    void positionSeries()
    {
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        Control<QCheckBox>(*dialog, "chckbxMultiplePosXInit")->setChecked(true);
        Type(*dialog, "edStartPosXInit", "-50");
        Type(*dialog, "edEndPosXInit", "50");
        Type(*dialog, "edStepPosXInit", "0");
        Type(*dialog, "edStartPosYInit", "7");
        Type(*dialog, "edEndPosYInit", "900");
        Press(*dialog, "bttnOk");
        QCOMPARE(record.NbStepPosXInit, 1);
        QCOMPARE(record.StepPosXInit, 1.0);
        QCOMPARE(record.PosXInit, -50.0);
        QCOMPARE(record.EndPosXInit, -50.0);
        QCOMPARE(record.EndPosYInit, 7.0);
        QCOMPARE(record.PosYInit, 7.0);
        QCOMPARE(record.NbStepPosYInit, 1);
    }

    // A step of 0 runs the start alone: Ok shows that series (the end at
    // the start, the default step) when the dialog opens again, and the
    // start of a run has nothing to say about it.
    void aStepOfZeroShowsWhatRuns()
    {
        // All three series get the same texts: start 20, end 25, step 0, each ticked, so each
        // collapses to the single point 20.
        const char* const series[] = {"Energy", "PosXInit", "PosYInit"};
        const auto name = [](const char* prefix, const char* one) { return std::string(prefix) + one; };
        // The inner block destroys the first dialog before CheckSeries reads the record and the
        // dialog opens again.
        SOptionSimulation record = Defaults();
        {
            auto dialog = Open(record);
            for (const char* one : series) {
                Control<QCheckBox>(*dialog, name("chckbxMultiple", one).c_str())->setChecked(true);
                Type(*dialog, name("edStart", one).c_str(), "20");
                Type(*dialog, name("edEnd", one).c_str(), "25");
                Type(*dialog, name("edStep", one).c_str(), "0");
            }
            Press(*dialog, "bttnOk");
            QVERIFY(!dialog->isVisible());
        }
        // CheckSeries checks the stored series as a run would take them; an empty sink means the
        // stored single-point series raise no warning.
        CWarningSink warnings;
        CheckSeries(record, "s.kvc", warnings);
        QVERIFY2(warnings.Empty(), warnings.Empty() ? "" : warnings.Messages().front().c_str());
        auto dialog = Open(record);
        for (const char* one : series) {
            // Reopened, each series shows the stored single point: end equal to start and the step
            // reset to 1, not the typed 25 and 0.
            QCOMPARE(Text(*dialog, name("edStart", one).c_str()), QString("20"));
            QCOMPARE(Text(*dialog, name("edEnd", one).c_str()), QString("20"));
            QCOMPARE(Text(*dialog, name("edStep", one).c_str()), QString("1"));
        }
    }

    // A negative step goes down from the start, as the same series in a
    // file does: X 0 to -0.3 nm by -0.1 nm is 4 positions from 0, Y 10 to 0
    // nm by -5 nm 3 from 10.
    void positionSeriesGoingDown()
    {
        // A negative step is kept as typed here, unlike energies. X: 0, -0.1, -0.2 and -0.3 are 4
        // positions. Y: 10, 5 and 0 are 3 positions.
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        const struct {
            const char* axis;
            const char* values[3];
        } series[] = {{"PosXInit", {"0", "-0.3", "-0.1"}}, {"PosYInit", {"10", "0", "-5"}}};
        for (const auto& s : series) {
            const std::string axis = s.axis;
            Control<QCheckBox>(*dialog, ("chckbxMultiple" + axis).c_str())->setChecked(true);
            Type(*dialog, ("edStart" + axis).c_str(), s.values[0]);
            Type(*dialog, ("edEnd" + axis).c_str(), s.values[1]);
            Type(*dialog, ("edStep" + axis).c_str(), s.values[2]);
        }
        Press(*dialog, "bttnOk");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(record.StartPosXInit, 0.0);
        QCOMPARE(record.StepPosXInit, -0.1);
        QCOMPARE(record.NbStepPosXInit, 4);
        QCOMPARE(record.StartPosYInit, 10.0);
        QCOMPARE(record.StepPosYInit, -5.0);
        QCOMPARE(record.NbStepPosYInit, 3);
    }

    // Each row puts one text into one edit and gives the exact message expected. Series rows share
    // one message per quantity, and TOA and theta share the TOA message. Diameter and current
    // messages carry no hint line.
    void conversionMessages_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString numeric = "\nTry a numerical value.";
        // clang-format off
        QTest::newRow("start energy") << "edStartEnergy" << "abc" << "Error in the field Incident Energy" + numeric;
        QTest::newRow("end energy") << "edEndEnergy" << "" << "Error in the field Incident Energy" + numeric;
        QTest::newRow("step energy") << "edStepEnergy" << "1..2" << "Error in the field Incident Energy" + numeric;
        QTest::newRow("start x") << "edStartPosXInit" << "-" << "Error in the field Incident PosXInit" + numeric;
        QTest::newRow("step x") << "edStepPosXInit" << "e" << "Error in the field Incident PosXInit" + numeric;
        QTest::newRow("end y") << "edEndPosYInit" << "x" << "Error in the field Incident PosYInit" + numeric;
        QTest::newRow("electrons") << "edNbElectron" << "1.5"
                                   << "Error in the field Number of Electron\nTry an integer value.";
        QTest::newRow("grouped electrons") << "edNbElectron" << "1,000"
                                           << "Error in the field Number of Electron\nTry an integer value.";
        // 2147483648 is one past the largest 32-bit signed int, so it fails as an integer even
        // though it is whole.
        QTest::newRow("electrons beyond 32 bits")
            << "edNbElectron" << "2147483648" << "Error in the field Number of Electron\nTry an integer value.";
        // Zero and negative counts convert but fall below the minimum of 1, so they get a
        // different second line.
        QTest::newRow("no electron") << "edNbElectron" << "0"
                                     << "Error in the field Number of Electron\nTry a value of at least 1.";
        QTest::newRow("negative electrons") << "edNbElectron" << "-5"
                                            << "Error in the field Number of Electron\nTry a value of at least 1.";
        QTest::newRow("diameter") << "edBeamDiameter" << "1,5" << "Error in the field Beam Diameter.";
        QTest::newRow("tilt") << "edBeamTheta" << "t" << "Error in the field Tilt Angle" + numeric;
        QTest::newRow("rotation") << "edBeamPhi" << "" << "Error in the field Phi Angle" + numeric;
        QTest::newRow("toa") << "edAngleTOADetector" << "--" << "Error in the field TOA (Take Off Angle)" + numeric;
        QTest::newRow("theta") << "edAngleThetaDetector" << "+"
                               << "Error in the field TOA (Take Off Angle)" + numeric;
        QTest::newRow("phi") << "edAnglePhiDetector" << "." << "Error in the field Angle Phi Detector" + numeric;
        QTest::newRow("current") << "edBeamCurrent" << "1e" << "Error in the field Beam Current.";
        // clang-format on
    }

    // Each bad field: its message word for word, the focus on it, the dialog
    // open and the record untouched.
    void conversionMessages()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CMessageRecorder messages;
        // AllEnabled keeps every edit enabled, so a refused field can take the focus whatever its
        // group.
        SOptionSimulation record = AllEnabled();
        // 321 is not the default, so a stray store of the default or of a refused number would
        // show in the final comparison.
        record.NbElectron = 321;
        const SOptionSimulation before = record;
        auto dialog = Open(record);
        auto* target = Control<QLineEdit>(*dialog, edit.toLatin1().constData());
        // The coupled angle follows only on leaving: keep TOA and theta as typed.
        target->setText(text);
        Press(*dialog, "bttnOk");
        // One bad field gives exactly one message, with the Error icon and the "Conversion Error"
        // caption.
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text, message);
        QCOMPARE(messages.m_messages[0].caption, QString("Conversion Error"));
        QVERIFY(messages.m_messages[0].icon == CMessageBox::Icon::Error);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(record.NbElectron, before.NbElectron);
    }

    // Typed key by key, a letter stays in the text: "5O000" is refused whole,
    // never stored as 5000.
    void typedLetterIsRefused_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("electrons") << "edNbElectron"
                                   << "Error in the field Number of Electron\nTry an integer value.";
        QTest::newRow("start energy") << "edStartEnergy"
                                      << "Error in the field Incident Energy\nTry a numerical value.";
        QTest::newRow("diameter") << "edBeamDiameter"
                                  << "Error in the field Beam Diameter.";
    }

    // keyClicks types one key at a time. The comparison just after confirms the letter O stays in
    // the text rather than being filtered out, so the refusal comes from Ok's conversion.
    void typedLetterIsRefused()
    {
        QFETCH(QString, edit);
        QFETCH(QString, message);
        CMessageRecorder messages;
        SOptionSimulation record = AllEnabled();
        const SOptionSimulation before = record;
        auto dialog = Open(record);
        auto* target = Control<QLineEdit>(*dialog, edit.toLatin1().constData());
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, "5O000");
        QCOMPARE(target->text(), QString("5O000"));
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text, message);
        QVERIFY(dialog->isVisible());
        // All three fields are compared whichever row ran, so no row can store a number taken from
        // part of the text.
        QCOMPARE(record.NbElectron, before.NbElectron);
        QCOMPARE(record.StartEnergy, before.StartEnergy);
        QCOMPARE(record.BeamDiameter, before.BeamDiameter);
    }

    // Both fields are refused in one press, with messages in the order shown. The focus ends on
    // the last refused edit, TOA.
    void twoBadFieldsTwoMessagesFocusOnLast()
    {
        CMessageRecorder messages;
        SOptionSimulation record = AllEnabled();
        auto dialog = Open(record);
        Type(*dialog, "edBeamDiameter", "d");
        Type(*dialog, "edAngleTOADetector", "a");
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(2));
        QCOMPARE(messages.m_messages[0].text, QString("Error in the field Beam Diameter."));
        QCOMPARE(messages.m_messages[1].text,
                 QString("Error in the field TOA (Take Off Angle)\nTry a numerical value."));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edAngleTOADetector"));
    }

    // A series with more points than a 32-bit count holds is refused.
    void tooManySteps()
    {
        // The default Y start is kept. Whatever small value it holds, (1e12 - start) / 1e-3 is
        // near 1e15 points, far beyond a 32-bit count.
        CMessageRecorder messages;
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        Control<QCheckBox>(*dialog, "chckbxMultiplePosYInit")->setChecked(true);
        Type(*dialog, "edEndPosYInit", "1e12");
        Type(*dialog, "edStepPosYInit", "1e-3");
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text,
                 QString("Error in the field Incident PosYInit\nToo many steps: try a larger step."));
        // The dialog stays open, so the user can enter a larger step.
        QVERIFY(dialog->isVisible());
    }

    // Theta is kept at 90 - TOA, applied when the focus leaves an edit. TOA 40 gives theta 50,
    // then theta 30 gives TOA 60, and a later theta of 20 gives TOA 70.
    void coupledAngles()
    {
        SOptionSimulation record = AllEnabled();
        record.AngleThetaDetector = 0.1;  // not 90 - TOA: the dialog shows the coupled value
        auto dialog = Open(record);
        QCOMPARE(Text(*dialog, "edAngleTOADetector"), QString("35"));
        QCOMPARE(Text(*dialog, "edAngleThetaDetector"), QString("55"));
        auto* toa = Control<QLineEdit>(*dialog, "edAngleTOADetector");
        auto* theta = Control<QLineEdit>(*dialog, "edAngleThetaDetector");
        // Coupling runs on focus change, so each setText is followed by moving the focus to the
        // other edit.
        toa->setFocus();
        toa->setText("40");
        theta->setFocus();
        QCOMPARE(theta->text(), QString("50"));
        theta->setText("30");
        toa->setFocus();
        QCOMPARE(toa->text(), QString("60"));
        // A text that does not convert changes nothing, silently.
        CMessageRecorder messages;
        toa->setText("x");
        theta->setFocus();
        QCOMPARE(theta->text(), QString("30"));
        QVERIFY(messages.m_messages.empty());
        // Enter couples and moves on.
        theta->setText("20");
        theta->setFocus();
        // Return couples theta into TOA and moves the focus to the next edit, the phi detector
        // angle.
        QTest::keyClick(theta, Qt::Key_Return);
        QCOMPARE(toa->text(), QString("70"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edAnglePhiDetector"));
    }

    // The angles shown as the dialog's other numbers are, not with the
    // noise of their conversion: a TOA of 30 degrees after theta = 60 was
    // typed, 35 after a simulation file kept 0.610865 radians; Ok without
    // an edit keeps the radians the record holds.
    void anglesShowWithoutTheConversionsNoise()
    {
        // The record keeps radians and the dialog shows degrees. The first block opens the dialog,
        // types theta 60 with Return so TOA becomes 30, presses Ok, and destroys the dialog before
        // the record is read.
        SOptionSimulation record = AllEnabled();
        {
            auto dialog = Open(record);
            auto* theta = Control<QLineEdit>(*dialog, "edAngleThetaDetector");
            theta->setFocus();
            theta->setText("60");
            QTest::keyClick(theta, Qt::Key_Return);
            Press(*dialog, "bttnOk");
        }
        // The stored TOA must equal the radians of exactly 30 degrees.
        QCOMPARE(record.TOA, COptionSimulationHandle::ToRadians(30));
        const struct {
            double toa, tilt;
            const char* shown[3];  // TOA, theta, tilt
        } cases[] = {
            {record.TOA, COptionSimulationHandle::ToRadians(60), {"30", "60", "60"}},
            {0.610865, 0.523599, {"35", "55", "30"}},
            {0.6108652, 0.1, {"34.9999978114149", "55.0000021885851", "5.7296"}},
        };
        // Each case reopens the dialog and presses Ok with no edit, so the stored radians must
        // come back bit for bit.
        for (const auto& c : cases) {
            record.TOA = c.toa;
            record.BeamTheta = c.tilt;
            auto dialog = Open(record);
            QCOMPARE(Text(*dialog, "edAngleTOADetector"), QString(c.shown[0]));
            QCOMPARE(Text(*dialog, "edAngleThetaDetector"), QString(c.shown[1]));
            QCOMPARE(Text(*dialog, "edBeamTheta"), QString(c.shown[2]));
            Press(*dialog, "bttnOk");
            QCOMPARE(record.TOA, c.toa);
            QCOMPARE(record.BeamTheta, c.tilt);
        }
    }

    // theta follows TOA as the run derives it: shown, stored and checked
    // within one range, so Ok never refuses a TOA inside the range it names.
    void takeOffAngleSetsTheta_data()
    {
        // Expected theta is 90 - TOA: 120 gives -30, 0 gives 90 and 180 gives -90, so the ends of
        // the TOA range both pass Ok.
        QTest::addColumn<double>("toa");
        QTest::addColumn<QString>("theta");
        QTest::newRow("120 with theta 0 stored") << 120.0 << "-30";
        QTest::newRow("0") << 0.0 << "90";
        QTest::newRow("35") << 35.0 << "55";
        QTest::newRow("180") << 180.0 << "-90";
    }
    // Theta is zeroed in the record after GetOption, so the shown value can only come from TOA.
    void takeOffAngleSetsTheta()
    {
        QFETCH(double, toa);
        QFETCH(QString, theta);
        CMessageRecorder messages;
        SOptionSimulation record = AllEnabled();
        COptionSimulationHandle handle;
        handle.SetOption(record);
        handle.SetTOA(toa);
        handle.GetOption(record);
        record.AngleThetaDetector = 0.0;
        auto dialog = Open(record);
        QCOMPARE(Text(*dialog, "edAngleThetaDetector"), theta);
        Press(*dialog, "bttnOk");
        QVERIFY(messages.m_messages.empty());
        QVERIFY(!dialog->isVisible());
        // The stored theta must be the handle's own derivation from the stored TOA, so the dialog
        // and the run agree.
        QCOMPARE(record.AngleThetaDetector, COptionSimulationHandle::AngleThetaDetectorOfTOA(record.TOA));
    }

    // A theta typed past its range gives a TOA past its own: refused by TOA.
    void thetaPastItsRangeIsRefusedByTOA()
    {
        // Theta 100 with Return gives TOA 90 - 100 = -10. Ok refuses that TOA, naming its 0 to 180
        // range, and the dialog stays open.
        CMessageRecorder messages;
        SOptionSimulation record = AllEnabled();
        auto dialog = Open(record);
        auto* theta = Control<QLineEdit>(*dialog, "edAngleThetaDetector");
        theta->setFocus();
        theta->setText("100");
        QTest::keyClick(theta, Qt::Key_Return);
        QCOMPARE(Text(*dialog, "edAngleTOADetector"), QString("-10"));
        Press(*dialog, "bttnOk");
        QVERIFY(dialog->isVisible());
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QVERIFY(messages.m_messages[0].text.contains("TOA"));
        QVERIFY(messages.m_messages[0].text.contains("0 to 180"));
    }

    // The count takes the end that (end - start) / step misses by rounding.
    void seriesKeepsItsLastValue()
    {
        // Only the end and the step are typed. If the start is 0, then (0.3 - 0) / 0.1 evaluates
        // in double to just under 3, so truncation alone would give 3 points instead of 4.
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        Control<QCheckBox>(*dialog, "chckbxMultiplePosXInit")->setChecked(true);
        Type(*dialog, "edEndPosXInit", "0.3");
        Type(*dialog, "edStepPosXInit", "0.1");
        Press(*dialog, "bttnOk");
        QCOMPARE(record.NbStepPosXInit, 4);
    }

    // Return moves the focus to the next enabled control. From the start energy it skips the
    // energy series edits, which are disabled with the default record. In wizard mode the last
    // edit leads past Ok to Cancel.
    void enterPath_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // clang-format off
        QTest::newRow("electrons") << false << "edNbElectron" << "chckbxXRayCompute";
        QTest::newRow("skips disabled") << false << "edStartEnergy" << "chckbxMultiplePosXInit";
        QTest::newRow("to Ok") << false << "edBeamPhi" << "bttnOk";
        QTest::newRow("Finish disabled") << true << "edBeamPhi" << "bttnCancel";
        // clang-format on
    }

    // Return must never close the dialog. The status the dialog was given is checked to still hold
    // 1 afterwards.
    void enterPath()
    {
        QFETCH(bool, wizard);
        QFETCH(QString, from);
        QFETCH(QString, to);
        SOptionSimulation record = Defaults();
        COptionDialog::Status status = COptionDialog::StatusNext;
        auto dialog = Open(record, wizard, &status);
        auto* edit = Control<QLineEdit>(*dialog, from.toLatin1().constData());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        QVERIFY(dialog->isVisible());
        QCOMPARE(status, char(1));
    }

    // With Compute unchecked the disabled fields are still read and stored.
    void disabledFieldsAreRead()
    {
        // Unticking Compute disables the X-ray controls, yet Ok still stores the disabled edit's
        // text.
        SOptionSimulation record = Defaults();
        auto dialog = Open(record);
        Control<QCheckBox>(*dialog, "chckbxXRayCompute")->setChecked(false);
        QVERIFY(!Control(*dialog, "edAnglePhiDetector")->isEnabled());
        QVERIFY(!Control(*dialog, "chckbxXRayComputeBackground")->isEnabled());
        Type(*dialog, "edAnglePhiDetector", "12");
        Press(*dialog, "bttnOk");
        QVERIFY(!record.XRayCompute);
        // 12 degrees are stored as radians: 12 * pi / 180.
        QCOMPARE(record.AnglePhiDetector, 12.0 * M_PI / 180.0);
    }
};

// QTEST_MAIN builds the application and main. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(OptionSimulationTest)
#include "tst_OptionSimulation.moc"
