#include "app/results/CChartView.h"
#include "app/results/ChartAxisRules.h"
#include "app/results/DistributionChartData.h"

#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>
#include <QtTest>

namespace {

// What the series of a view shows of its points: unchanged where the axes
// allow them; a value at or below 0 on a logarithmic axis far below the
// axis's range, yet above 0, so that the series is drawn.
void CheckShown(const CChartView& view, const QList<QPointF>& points)
{
    const QList<QPointF> shown = view.Series(0)->points();
    QCOMPARE(shown.size(), points.size());
    const auto check = [&view](Qt::Orientation o, double value, double drawn) {
        if (!view.IsLogScale(o) || value > 0.0) {
            QCOMPARE(drawn, value);
            return;
        }
        QVERIFY(drawn > 0.0);
        QVERIFY(drawn < view.AxisRange(o).m_min * 1e-6);
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        check(Qt::Horizontal, points[i].x(), shown[i].x());
        check(Qt::Vertical, points[i].y(), shown[i].y());
    }
}

}  // namespace

class ChartViewTest : public QObject
{
    Q_OBJECT

private slots:
    void positiveRangeAndLogRange()
    {
        SPositiveRange range;
        QVERIFY(range.IsEmpty());
        for (double v : {-3.0, 0.0, 4e-8, 2.5, 0.5, 7.0})
            range.Include(v);
        QCOMPARE(range.m_min, 0.5);  // 4e-8 rounds to 0 at 7 decimals
        QCOMPARE(range.m_max, 7.0);

        struct Case {
            SAxisRange shown;
            SPositiveRange positive;
            double min, max;
        };
        // clang-format off
        const Case cases[] = {
            {{-1.0, 8.0}, {0.5, 7.0}, 0.5, 7.0},    // shows 0 or less: the positive range
            {{0.0, 8.0}, {0.5, 7.0}, 0.5, 7.0},
            {{2.0, 8.0}, {0.5, 7.0}, 2.0, 8.0},     // starts above 0: kept
            {{-1.0, 8.0}, {}, 1e-4, 1e10},          // nothing positive: the starting values
        };
        // clang-format on
        for (const Case& c : cases) {
            const SAxisRange r = LogAxisRange(c.shown, c.positive);
            QCOMPARE(r.m_min, c.min);
            QCOMPARE(r.m_max, c.max);
        }
        // Labels 50 pixels long: at least 100 pixels from one to the next.
        QCOMPARE(LabelStep({0.0, 1000.0}, 400.0, 50.0), 500.0);
        QCOMPARE(LabelStep({0.0, 1000.0}, 1000.0, 50.0), 100.0);
        QCOMPARE(LabelStep({-0.3, 0.0}, 300.0, 50.0), 0.1);
        QCOMPARE(LabelStep({0.0, 0.0019}, 360.0, 15.0), 0.0002);
    }

    // The points of a distribution: count - 1 of them, the depth negated,
    // the energy loss negated, ascending X; nothing for 0 or 1 channel or a
    // type that is no electron distribution.
    void distributionPoints()
    {
        SDistribution1D d;
        d.m_count = 4;
        d.m_position = {0.0, -10.0, -20.0, -30.0};
        d.m_value = {1.0, 0.0, -2.0, 9.0};
        using Points = std::vector<std::pair<double, double>>;
        QCOMPARE(DistributionChartData(d, 1).m_points, (Points{{0, 1}, {10, 0}, {20, -2}}));
        QCOMPARE(DistributionChartData(d, 11).m_points, (Points{{0, -1}, {10, -0.0}, {20, 2}}));
        QCOMPARE(DistributionChartData(d, 3).m_points, (Points{{-20, -2}, {-10, 0}, {0, 1}}));
        QVERIFY(!DistributionChartData(d, 3).m_xLogEnabled);
        const SDistributionChartData depth = DistributionChartData(d, 1);
        QCOMPARE(depth.m_x.m_min, 10.0);
        QCOMPARE(depth.m_x.m_max, 20.0);
        QCOMPARE(depth.m_y.m_min, 1.0);
        QCOMPARE(DistributionChartData(d, 23).m_title, std::string());
        QVERIFY(DistributionChartData(d, 23).m_points.empty());
        for (int count : {0, 1}) {
            d.m_count = count;
            QVERIFY(DistributionChartData(d, 5).m_points.empty());
        }
    }

    // A log axis over a series holding zeros and negatives: the line falls
    // out of the plot at them; the range is that of the positive points; the
    // series stays in the chart and its own points are kept.
    void logAxisShowsOnlyPositivePoints()
    {
        CChartView view;
        view.resize(700, 500);
        const QList<QPointF> points = {{-2, 0}, {-1, 5}, {0, 10}, {1, 0.1}, {2, -4}};
        view.AddSeries("a", Qt::red, points);
        SPositiveRange xs, ys;
        for (const QPointF& p : points) {
            xs.Include(p.x());
            ys.Include(p.y());
        }
        view.SetPositiveRange(Qt::Horizontal, xs);
        view.SetPositiveRange(Qt::Vertical, ys);

        view.SetLogScale(Qt::Vertical, true);
        QVERIFY(qobject_cast<QLogValueAxis*>(view.Axis(Qt::Vertical)));
        CheckShown(view, points);
        QCOMPARE(view.Series(0)->attachedAxes().size(), 2);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_min, 0.1);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_max, 10.0);

        view.SetLogScale(Qt::Horizontal, true);
        CheckShown(view, points);
        QCOMPARE(view.Points(0), points);

        view.SetLogScale(Qt::Vertical, false);
        view.SetLogScale(Qt::Horizontal, false);
        QVERIFY(qobject_cast<QValueAxis*>(view.Axis(Qt::Vertical)));
        QCOMPARE(view.Series(0)->points(), points);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_min, -4.0);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_max, 10.0);
    }

    void logAxisWithoutPositiveValues()
    {
        CChartView view;
        const QList<QPointF> points = {{1, -1}, {2, 0}, {3, -2}};
        view.AddSeries("a", Qt::red, points);
        view.SetLogScale(Qt::Vertical, true);
        CheckShown(view, points);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_min, 1e-4);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_max, 1e10);
        view.SetLogScale(Qt::Vertical, false);
        QCOMPARE(view.Series(0)->points(), points);
    }

    // A log axis switched on over a range above 0 keeps it.
    void logKeepsAPositiveRange()
    {
        CChartView view;
        view.AddSeries("a", Qt::red, {{1, 2}, {2, 3}, {3, 4}});
        QCOMPARE(view.AxisRange(Qt::Vertical).m_min, 2.0);
        view.SetLogScale(Qt::Vertical, true);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_min, 2.0);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_max, 4.0);
    }

    void zoomAndUndo()
    {
        CChartView view;
        view.resize(700, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.AddSeries("a", Qt::red, {{0, 0}, {100, 50}, {200, 100}});
        const SAxisRange x = view.AxisRange(Qt::Horizontal);
        const SAxisRange y = view.AxisRange(Qt::Vertical);
        QSignalSpy zoomed(&view, &CChartView::Zoomed);
        QSignalSpy undone(&view, &CChartView::ZoomUndone);

        const QRect plot = view.chart()->plotArea().toRect();
        const QPoint from = plot.center() - QPoint(50, 50);
        const QPoint to = plot.center() + QPoint(50, 50);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(view.IsZoomed());
        QVERIFY(view.AxisRange(Qt::Horizontal).m_min > x.m_min);
        QVERIFY(view.AxisRange(Qt::Horizontal).m_max < x.m_max);
        QVERIFY(view.AxisRange(Qt::Vertical).m_max < y.m_max);
        const auto* axis = qobject_cast<QValueAxis*>(view.Axis(Qt::Horizontal));
        QCOMPARE(axis->minorTickCount(), 4);
        QVERIFY(axis->tickInterval() < 100.0);

        // Dragging leftwards undoes the zoom.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, to);
        QTest::mouseMove(view.viewport(), from);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, from);
        QCOMPARE(undone.count(), 1);
        QVERIFY(!view.IsZoomed());
        QCOMPARE(view.AxisRange(Qt::Horizontal).m_min, x.m_min);
        QCOMPARE(view.AxisRange(Qt::Horizontal).m_max, x.m_max);
        QCOMPARE(view.AxisRange(Qt::Vertical).m_max, y.m_max);
    }
};

QTEST_MAIN(ChartViewTest)
#include "tst_ChartView.moc"
