#include "app/CStatusRow.h"

#include <QtTest>

#include <vector>

// How a status row shares its width among its panels, and how a text panel
// too narrow for its text draws it.
class StatusRowTest : public QObject
{
    Q_OBJECT

private slots:
    void panelWidths_data()
    {
        QTest::addColumn<std::vector<int>>("preferred");
        QTest::addColumn<std::vector<int>>("least");
        QTest::addColumn<int>("width");
        QTest::addColumn<std::vector<int>>("expected");
        // Three panels, 2 pixels apart: 4 pixels of gaps.
        const std::vector<int> preferred = {100, 200, 100};
        const std::vector<int> least = {20, 20, 20};
        // clang-format off
        QTest::newRow("wider: the last takes the rest") << preferred << least << 504 << std::vector<int>{100, 200, 200};
        QTest::newRow("just wide enough")                << preferred << least << 404 << std::vector<int>{100, 200, 100};
        QTest::newRow("half: in proportion")             << preferred << least << 204 << std::vector<int>{50, 100, 50};
        QTest::newRow("rounding to the last")            << preferred << least << 205 << std::vector<int>{50, 100, 51};
        QTest::newRow("a share below its least")         << std::vector<int>{100, 10, 100} << least << 108
                                                         << std::vector<int>{42, 20, 42};
        QTest::newRow("narrower than every least")       << preferred << least << 30 << std::vector<int>{20, 20, 20};
        QTest::newRow("one panel")                       << std::vector<int>{80} << std::vector<int>{10} << 50
                                                         << std::vector<int>{50};
        // clang-format on
    }

    void panelWidths()
    {
        QFETCH(std::vector<int>, preferred);
        QFETCH(std::vector<int>, least);
        QFETCH(int, width);
        QTEST(CStatusRow::PanelWidths(preferred, least, 2, width), "expected");
    }

    // A row narrower than its texts keeps its panels side by side, each cut
    // short where its text does not fit; wide again, they show it whole.
    void narrowRowCutsTextsShort()
    {
        CStatusRow row({{"Elapsed Time: 00:00:00", 130}, {"Ready", 60, false}}, 22);
        row.resize(row.PreferredWidth(), 22);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(row.Panel(0)->ShownText(), QString("Elapsed Time: 00:00:00"));
        row.resize(row.PreferredWidth() / 2, 22);
        const QString shown = row.Panel(0)->ShownText();
        QVERIFY2(shown.startsWith("Elapsed") && shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QCOMPARE(row.Text(0), QString("Elapsed Time: 00:00:00"));
        QCOMPARE(row.Cell(0)->geometry().right() + 3, row.Cell(1)->geometry().left());
        QCOMPARE(row.Cell(1)->geometry().right(), row.width() - 1);
        row.resize(row.PreferredWidth(), 22);
        QCOMPARE(row.Panel(0)->ShownText(), row.Text(0));
    }
};

QTEST_MAIN(StatusRowTest)
#include "tst_StatusRow.moc"
