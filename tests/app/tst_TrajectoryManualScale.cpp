/*
 * Tests the manual-scale dialog, which receives two dimensions and a lock flag by pointer from a
 * Scale and shows them in named child widgets. The tests find those widgets by object name, fill
 * or click them, and check what the dialog shows and what it writes back. Under the lock, moving
 * focus copies one edit's number into the other. Only OK with readable numbers changes the Scale.
 */
#include "app/results/TFTrajectoryManualScale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Default values are the ones the storing and keys tests expect to find unchanged when nothing is
// stored.
struct Scale {
    double horizontal = 2000.0;
    double vertical = 1000.0;
    bool keep = true;
};

}  // namespace

class TrajectoryManualScaleTest : public QObject
{
    Q_OBJECT

    static QLineEdit* Edit(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name); }

private slots:
    void layout()
    {
        // Values with two decimals check that the edits show them rounded to one, such as 1234.56
        // shown as "1234.6".
        Scale s{1234.56, 617.28, false};
        TFTrajectoryManualScale d(nullptr, &s.horizontal, &s.vertical, &s.keep);
        QCOMPARE(d.windowTitle(), QString("Manual Scale"));
        QCOMPARE(d.size(), QSize(300, 200));
        QCOMPARE(Edit(d, "edHorDim")->text(), QString("1234.6"));
        QCOMPARE(Edit(d, "edVerDim")->text(), QString("617.3"));
        QVERIFY(!d.findChild<QCheckBox*>("chckbxRatio")->isChecked());
        QVERIFY(d.findChild<QPushButton*>("bttnManualScaleOK")->isDefault());
    }

    // With the lock, leaving an edit gives the other its number (the picture
    // is square); without, nothing.
    void lockedEditsAreEqual()
    {
        Scale s;
        TFTrajectoryManualScale d(nullptr, &s.horizontal, &s.vertical, &s.keep);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLineEdit* horizontal = Edit(d, "edHorDim");
        QLineEdit* vertical = Edit(d, "edVerDim");
        horizontal->setFocus();
        horizontal->selectAll();
        QTest::keyClicks(horizontal, "8x0!0");  // the filter keeps "800"
        QCOMPARE(horizontal->text(), QString("800"));
        vertical->setFocus();
        QCOMPARE(vertical->text(), QString("800"));

        // setText alone copies nothing; the copy to horizontal happens only once focus moves from
        // vertical.
        vertical->setText("300");
        horizontal->setFocus();
        QCOMPARE(horizontal->text(), QString("300"));
        // With the lock cleared, horizontal losing focus with "5" must leave vertical at "300".
        d.findChild<QCheckBox*>("chckbxRatio")->setChecked(false);
        vertical->setFocus();
        horizontal->setText("5");
        horizontal->clearFocus();
        QCOMPARE(vertical->text(), QString("300"));
    }

    void storing_data()
    {
        QTest::addColumn<QString>("horizontalText");
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<bool>("keep");
        // clang-format off
        QTest::newRow("OK stores") << "800" << "bttnManualScaleOK" << 800.0 << 700.0 << false;
        // Each row that stores nothing expects the defaults of Scale, including keep still true.
        QTest::newRow("Cancel stores nothing") << "800" << "bttnManualScaleCancel" << 2000.0 << 1000.0 << true;
        QTest::newRow("bad text stores nothing") << "8e" << "bttnManualScaleOK" << 2000.0 << 1000.0 << true;
        QTest::newRow("empty text stores nothing") << "" << "bttnManualScaleOK" << 2000.0 << 1000.0 << true;
        // clang-format on
    }
    void storing()
    {
        QFETCH(QString, horizontalText);
        QFETCH(QString, button);
        Scale s;
        TFTrajectoryManualScale d(nullptr, &s.horizontal, &s.vertical, &s.keep);
        // Clearing the lock is what the OK row expects to find stored as keep false.
        d.findChild<QCheckBox*>("chckbxRatio")->setChecked(false);
        Edit(d, "edHorDim")->setText(horizontalText);
        Edit(d, "edVerDim")->setText("700");
        d.findChild<QPushButton*>(button)->click();
        // The result follows the button alone, so OK with "8e" or empty text is still Accepted
        // while nothing is written.
        QCOMPARE(d.result(), button.endsWith("OK") ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QTEST(s.horizontal, "horizontal");
        QTEST(s.vertical, "vertical");
        QTEST(s.keep, "keep");
    }

    // Escape closes nothing; Return presses OK.
    void keys()
    {
        Scale s;
        TFTrajectoryManualScale d(nullptr, &s.horizontal, &s.vertical, &s.keep);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        Edit(d, "edVerDim")->setFocus();
        QTest::keyClick(Edit(d, "edVerDim"), Qt::Key_Escape);
        QVERIFY(d.isVisible());
        // Return reaches OK because layout checks it is the default button; 123.5 is stored
        // exactly.
        Edit(d, "edVerDim")->setText("123.5");
        QTest::keyClick(Edit(d, "edVerDim"), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s.vertical, 123.5);
    }
};

QTEST_MAIN(TrajectoryManualScaleTest)
#include "tst_TrajectoryManualScale.moc"
