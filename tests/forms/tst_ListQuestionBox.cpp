/*
 * Tests CListQuestionBox, a dialog listing points above a question with a go-on and a cancel
 * button. FitInto must size it into a given area so that both buttons stay in view, and the list
 * must scroll only when the points overflow. Its answers come from the two buttons and from
 * Escape.
 */
#include "forms/CListQuestionBox.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// Each point is a long paragraph that wraps, and it names w<k>.kvc so a single point can be found
// in the list text.
QStringList Points(int count)
{
    QStringList points;
    for (int k = 1; k <= count; ++k)
        points << QString("w%1.kvc: region 1: the weight fractions add up to 0.8; the run normalises them to Fe "
                          "0.625, Ni 0.375. Make them add up to 1 to silence this.")
                      .arg(k);
    return points;
}

}  // namespace

class ListQuestionBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the number of points and the screen, the box stays inside the
    // area it is fitted into with its buttons in view; the points show whole
    // when they fit and scroll when they do not.
    void fitsTheScreen_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one point") << 1 << QRect(0, 0, 1280, 1200) << false;
        QTest::newRow("five points") << 5 << QRect(0, 0, 1280, 1200) << false;
        QTest::newRow("forty points") << 40 << QRect(0, 0, 1280, 1200) << true;
        QTest::newRow("forty points, small screen") << 40 << QRect(0, 0, 640, 400) << true;
        QTest::newRow("400 points") << 400 << QRect(0, 0, 1920, 1080) << true;
    }

    void fitsTheScreen()
    {
        QFETCH(int, points);
        QFETCH(QRect, available);
        QFETCH(bool, scrolls);
        CListQuestionBox box(nullptr, Points(points), "Run anyway?", "Warning", "Run");
        box.FitInto(available);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The test requires 40 pixels of height to spare inside the area.
        QVERIFY2(box.height() <= available.height() - 40 && box.width() <= available.width(),
                 qPrintable(QString("%1 x %2").arg(box.width()).arg(box.height())));
        for (QPushButton* button : {box.GoOnButton(), box.CancelButton()}) {
            QVERIFY(button->isVisible());
            // The button's rectangle, mapped into box coordinates, must lie wholly inside the box.
            QVERIFY(box.rect().contains(QRect(button->mapTo(&box, QPoint()), button->size())));
        }
        QCOMPARE(box.List()->verticalScrollBar()->maximum() > 0, scrolls);
        // The first point appears exactly once, neither dropped nor repeated. "w1.kvc" does not
        // match inside "w10.kvc".
        QCOMPARE(box.List()->toPlainText().count("w1.kvc"), 1);
    }

    // Run is the default button; Cancel and Escape refuse.
    void answers()
    {
        CListQuestionBox box(nullptr, Points(2), "Run anyway?", "Warning", "Run");
        QCOMPARE(box.windowTitle(), QString("Warning"));
        QCOMPARE(box.GoOnButton()->text(), QString("Run"));
        QVERIFY(box.GoOnButton()->isDefault());
        // exec blocks in its own loop. The zero-delay timer clicks the button once that loop runs,
        // and the same box is executed three times.
        QTimer::singleShot(0, box.GoOnButton(), &QPushButton::click);
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, box.CancelButton(), &QPushButton::click);
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
        QCOMPARE(box.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(ListQuestionBoxTest)
#include "tst_ListQuestionBox.moc"
