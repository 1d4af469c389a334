/*
 * Tests the X-ray spectrum window at two levels. The free functions turn an energy axis and three
 * intensity arrays into curves, sums and a starting range, pick the curve that Y is fitted to and
 * check a typed range value. TFMDISpectrumXRay is then built by CopperSpectrumWindow on the copper
 * run's results and driven through its check list and range cells. Its title, series, sum table,
 * range and status panels are compared against the same free functions, so both levels must agree.
 */
#include "XRayCopperRun.h"

#include "app/results/CChartView.h"
#include "app/results/SpectrumSeries.h"
#include "app/results/TFMDISpectrumXRay.h"
#include "forms/CGenFunctionForm.h"
#include "forms/NumberForm.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Collects every shown text instead of opening a box; typedRange installs it with SetMessageBox
// and puts the returned previous box back at the end.
class RecordingMessageBox : public CMessageBox
{
public:
    // The caption and icon are ignored, so only the text is compared.
    void Show(const QString& text, const QString&, Icon) override { messages << text; }
    QStringList messages;
};

// A spectrum window on the copper run's detected spectrum.
struct CopperSpectrumWindow {
    // The node type decides the title: this window expects "X-Ray Spectrum", and the window built
    // with 34 in window() expects "X-Ray Line Cu Ka1".
    CopperSpectrumWindow()
    {
        node.NodeType = 32;
        window.show();
    }
    // Declared before window because members are initialised in declaration order, and window's
    // constructor takes the addresses of this reference's arrays and of node.
    const SXRaySpectrumTypeDetector& detected = CopperRun().results.m_resultXRay[0].Spectrum.Emitted.State[3];
    SNodeData node;
    TFMDISpectrumXRay window{nullptr,
                             &node,
                             &CopperRun().results.m_resultXRay[0].Spectrum.Axis.Centre,
                             &detected.Total,
                             &detected.Background,
                             &detected.Characteristic,
                             "(Energy: 20keV)",
                             ""};
    // Items 0 to 2 are the Total, Background and Characteristic curves, and items 3 and 4 are the
    // X and Y log switches; changing the state alone makes the window refit.
    void Check(int item, bool on)
    {
        window.CheckList()->item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Column 1 holds the values of rows 0 to 3: X Min, X Max, Y Min and Y Max.
    QString Cell(int row) const { return window.RangeList()->item(row, 1)->text(); }
    // Setting the text is enough for the window to check and apply it, as the later range
    // comparisons show.
    void Type(int row, const QString& text) { window.RangeList()->item(row, 1)->setText(text); }
};

}  // namespace

class SpectrumWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Negative channels are drawn at 0 and left out of the sums; every curve
    // holds one point per channel at the same energies.
    void negativeValues()
    {
        // Only positive channels are summed: 1 + 3 = 4, 0.5 + 0.25 = 0.75 and 0.5 + 4 = 4.5; the
        // -2 at 200 eV is drawn as (200, 0).
        const SpectrumSeries s =
            ComputeSpectrumSeries({100, 200, 300}, {1.0, -2.0, 3.0}, {0.5, 0.25, -1.0}, {0.5, -2.25, 4.0});
        QCOMPARE(s.sums[0], 4.0);
        QCOMPARE(s.sums[1], 0.75);
        QCOMPARE(s.sums[2], 4.5);
        QCOMPARE(s.curves[0][1], QPointF(200, 0));
        QCOMPARE(s.curves[1][2], QPointF(300, 0));
        // Y runs from 0, because the negatives are clipped, up to the largest value of any curve,
        // here the characteristic 4.
        const SpectrumRange r = InitialRange(s);
        QCOMPARE(r.minX, 100.0);
        QCOMPARE(r.maxX, 300.0);
        QCOMPARE(r.minY, 0.0);
        QCOMPARE(r.maxY, 4.0);
        // Arrays of unequal length: the shortest decides.
        QCOMPARE(ComputeSpectrumSeries({1, 2}, {1}, {1, 2}, {1, 2}).curves[2].size(), std::size_t(1));
    }

    void copperSpectrum()
    {
        const SXRaySpectrum& spectrum = CopperRun().results.m_resultXRay[0].Spectrum;
        const SXRaySpectrumTypeDetector& detected = spectrum.Emitted.State[3];
        const SpectrumSeries s = ComputeSpectrumSeries(spectrum.Axis.Centre, detected.Total, detected.Background,
                                                       detected.Characteristic);
        // One point per bin of the axis.
        QCOMPARE(int(s.curves[0].size()), spectrum.Axis.NbBin);
        for (const auto& curve : s.curves)
            QCOMPARE(curve.size(), s.curves[0].size());
        QVERIFY(s.sums[0] > 0.0 && s.sums[1] > 0.0 && s.sums[2] > 0.0);
        QVERIFY(InitialRange(s).minY >= 0.0);
    }

    void referenceCurve()
    {
        // These match referenceCurveOnClick: with Total unticked and Characteristic ticked, Y is
        // fitted to curve 2; with everything unticked, to curve 1.
        QCOMPARE(ReferenceCurve(true, true), 0);
        QCOMPARE(ReferenceCurve(false, true), 2);
        QCOMPARE(ReferenceCurve(false, false), 1);
    }

    void rangeText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("value");
        // range 100 .. 300 eV, 0 .. 4
        // clang-format off
        QTest::newRow("not a number") << 3 << "abc" << false << false << "This is not a number" << 4.0;
        QTest::newRow("X Min above X Max") << 0 << "301" << false << false << "X Min can not be greater than X Max." << 100.0;
        // Equality is accepted, so X Min may reach X Max.
        QTest::newRow("X Min equal to X Max") << 0 << "300" << false << false << "" << 300.0;
        QTest::newRow("X Min 0 with log") << 0 << "0" << true << false << "X Min can not be less or egal a zero." << 100.0;
        QTest::newRow("X Max below X Min") << 1 << "99" << false << false << "X Max can not be less than X Min." << 300.0;
        // A negative X Max under log X gets the ordering message, not the zero message.
        QTest::newRow("X Max negative with log") << 1 << "-1e3" << true << false << "X Max can not be less than X Min." << 300.0;
        QTest::newRow("Y Min 0 with log") << 2 << "0" << false << true << "Y Min can not be less or egal a zero." << 0.0;
        // Zero is refused for Y Min only when Y is logarithmic.
        QTest::newRow("Y Min 0 without log") << 2 << "0" << false << false << "" << 0.0;
        QTest::newRow("Y Min above Y Max") << 2 << "4.5" << false << false << "Y Min can not be greater than Y Max." << 0.0;
        // The exponent form reads back as its plain value: "1.2346E+4" gives 12346.
        QTest::newRow("Y Max exponent form") << 3 << "1.2346E+4" << false << true << "" << 12346.0;
        QTest::newRow("Y Max below Y Min") << 3 << "-1" << false << false << "Y Max can not be less than Y Min." << 4.0;
        // Here 0 equals Y Min, so only the log rule refuses it.
        QTest::newRow("Y Max 0 with log") << 3 << "0" << false << true << "Y Max can not be less or egal a zero." << 4.0;
        // clang-format on
    }
    // Every row starts from the same range of 100 to 300 eV and 0 to 4. An empty message means the
    // text was accepted, and values[row] picks the field that row edits. The C locale makes '.'
    // the decimal separator.
    void rangeText()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        SpectrumRange r{100.0, 300.0, 0.0, 4.0};
        QTEST(ApplyRangeText(r, row, text, xLog, yLog, QLocale::c()), "message");
        const double values[] = {r.minX, r.maxX, r.minY, r.maxY};
        QTEST(values[row], "value");
    }

    // Captions, sums and range cells in the exponent form.
    void window()
    {
        CopperSpectrumWindow w;
        QCOMPARE(w.window.windowTitle(), QString("X-Ray Spectrum (Energy: 20keV)"));
        QCOMPARE(w.window.Chart()->chart()->title(), QString("X-Ray Spectrum"));
        // The window opens at a fixed size of 794 by 780.
        QCOMPARE(w.window.size(), QSize(794, 780));
        const CChartView* chart = w.window.Chart();
        QCOMPARE(chart->Axis(Qt::Horizontal)->titleText(), QString("E (eV)"));
        QCOMPARE(chart->Axis(Qt::Vertical)->titleText(), QString("Intensity"));
        QVERIFY(chart->chart()->legend()->isVisible());
        const QStringList curves = {"Total", "Background", "Characteristic"};
        const QColor colours[] = {Qt::red, QColor(0, 128, 0), Qt::yellow};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(chart->Series(k)->name(), curves[k]);
            QCOMPARE(chart->Series(k)->color(), colours[k]);
            QCOMPARE(w.window.SumList()->item(k, 0)->text(), curves[k]);
        }
        QCOMPARE(w.window.SumList()->horizontalHeaderItem(1)->text(), QString("Intensity"));
        const QStringList items = {"Total", "Background", "Characteristic", "X Axis Log", "Y Axis Log"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.window.CheckList()->item(i)->text(), items[i]);
            // The three curves start ticked and both log switches unticked.
            QCOMPARE(w.window.CheckList()->item(i)->checkState(), i < 3 ? Qt::Checked : Qt::Unchecked);
        }
        const QStringList keys = {"X Min", "X Max", "Y Min", "Y Max"};
        for (int r = 0; r < 4; ++r)
            QCOMPARE(w.window.RangeList()->item(r, 0)->text(), keys[r]);
        QCOMPARE(w.window.StatusPanel(0)->width(), 150);
        const SpectrumSeries s =
            ComputeSpectrumSeries(CopperRun().results.m_resultXRay[0].Spectrum.Axis.Centre, w.detected.Total,
                                  w.detected.Background, w.detected.Characteristic);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(w.window.SumList()->item(k, 1)->text(), ExponentForm(s.sums[std::size_t(k)], 5));
        const SpectrumRange r = InitialRange(s);
        QCOMPARE(w.Cell(0), ExponentForm(r.minX, 5));
        QCOMPARE(w.Cell(3), ExponentForm(r.maxY, 5));
        // The chart's horizontal axis starts at the range shown in the cells.
        QCOMPARE(w.window.Chart()->AxisRange(Qt::Horizontal).m_max, r.maxX);

        SNodeData line;
        line.NodeType = 34;
        const std::vector<double> one{1.0};
        // The one-point arrays are enough to build a line window; its last argument, "Cu", shows
        // in the title.
        TFMDISpectrumXRay l(nullptr, &line, &one, &one, &one, &one, "(Energy: 20keV)", "Cu");
        QCOMPARE(l.windowTitle(), QString("X-Ray Line Cu Ka1 (Energy: 20keV)"));
        QCOMPARE(l.Chart()->chart()->title(), QString("X-Ray Line Cu Ka1"));
    }

    // Any click fits Y to the reference curve and keeps X.
    void referenceCurveOnClick()
    {
        CopperSpectrumWindow w;
        const auto& curves =
            ComputeSpectrumSeries(CopperRun().results.m_resultXRay[0].Spectrum.Axis.Centre, w.detected.Total,
                                  w.detected.Background, w.detected.Characteristic)
                .curves;
        // X Min is set to 1000 first, so that the refit below can be seen to keep X.
        w.Type(0, "1000");
        w.Check(0, false);
        // With Total hidden and Characteristic shown, Y is fitted to curve 2.
        QCOMPARE(w.window.Range().maxY, CurveExtent(curves[2]).maxY);
        QCOMPARE(w.window.Range().minX, 1000.0);
        QVERIFY(!w.window.Chart()->Series(0)->isVisible());
        w.Check(2, false);
        w.Check(1, false);
        // With all three unticked, Y is fitted to curve 1 even though no series is visible.
        QCOMPARE(w.window.Range().maxY, CurveExtent(curves[1]).maxY);
        for (int k = 0; k < 3; ++k)
            QVERIFY(!w.window.Chart()->Series(k)->isVisible());
        QCOMPARE(w.Cell(3), ExponentForm(CurveExtent(curves[1]).maxY, 5));

        // A click that ticks nothing refits too.
        w.Type(3, "1");
        QCOMPARE(w.window.Range().maxY, 1.0);
        QListWidget* list = w.window.CheckList();
        // The click lands 30 px to the right of the X log item's centre, which leaves its state
        // unticked yet still refits Y back from the typed 1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center() + QPoint(30, 0));
        QCOMPARE(w.window.Range().maxY, CurveExtent(curves[1]).maxY);
        QVERIFY(list->item(3)->checkState() == Qt::Unchecked);

        // Log Y with the range starting at 0: the cell keeps 0, the axis shows
        // the positive values.
        w.Check(0, true);
        w.Check(4, true);
        // Y Min stays 0 in the range while the log axis itself starts above 0.
        QCOMPARE(w.window.Range().minY, 0.0);
        QVERIFY(w.window.Chart()->IsLogScale(Qt::Vertical));
        QVERIFY(w.window.Chart()->AxisRange(Qt::Vertical).m_min > 0.0);
    }

    // Typed through the cell: a refused value shows its message and stays as
    // typed, an accepted one is written back in the exponent form.
    void typedRange()
    {
        RecordingMessageBox box;
        CMessageBox* previous = GenFunctionForm().SetMessageBox(&box);
        CopperSpectrumWindow w;
        const SpectrumRange before = w.window.Range();
        // A refused text shows its message and stays in the cell, and the range keeps its previous
        // Y Max.
        w.Type(3, "lots");
        QCOMPARE(box.messages, QStringList{"This is not a number"});
        QCOMPARE(w.Cell(3), QString("lots"));
        QCOMPARE(w.window.Range().maxY, before.maxY);
        w.Check(4, true);
        // Refused only because Y log was switched on just before.
        w.Type(2, "0");
        QCOMPARE(box.messages.last(), QString("Y Min can not be less or egal a zero."));
        // The typed text keeps only the digits that ExponentForm writes, so it reads back as
        // 12346, not 12345.678, and no third message appears.
        w.Type(1, ExponentForm(12345.678, 5));
        QCOMPARE(box.messages.size(), 2);
        QCOMPARE(w.window.Range().maxX, 12346.0);
        QCOMPARE(w.Cell(1), QString(ExponentForm(12346.0, 5)));
        // An accepted value rewrites every range cell, not only the edited one.
        QCOMPARE(w.Cell(3), ExponentForm(w.window.Range().maxY, 5));  // rewritten with the rest
        QCOMPARE(w.window.Chart()->AxisRange(Qt::Horizontal).m_max, 12346.0);
        GenFunctionForm().SetMessageBox(previous);
    }

    // The read-out follows the first curve's axes inside the plot area, hidden
    // or not; outside it the status stays.
    void mouseReadOut()
    {
        CopperSpectrumWindow w;
        // Total is hidden, yet the read-out still maps through the axes of series 0.
        w.Check(0, false);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        CChartView* view = w.window.Chart();
        QChart* chart = view->chart();
        const QPointF centre = chart->plotArea().center();
        // The centre of the plot area is mapped from chart coordinates through the scene to
        // viewport pixels.
        const QPoint inside = view->mapFromScene(chart->mapToScene(centre));
        QTest::mouseMove(view->viewport(), inside);
        // The expected value is mapped back from the same pixel, so the rounding to whole pixels
        // cancels out.
        const QPointF value = chart->mapToValue(chart->mapFromScene(view->mapToScene(inside)), view->Series(0));
        QCOMPARE(w.window.StatusPanel(0)->text(), "Energy: " + FixedForm(value.x(), 3));
        QCOMPARE(w.window.StatusPanel(1)->text(), "Intensity: " + ExponentForm(value.y(), 5));
        QVERIFY(value.x() > w.window.Range().minX && value.x() < w.window.Range().maxX);
        QCOMPARE(view->viewport()->cursor().shape(), Qt::CrossCursor);

        // A point 20 px left of and below the plot area lies outside it: the status keeps the
        // previous read-out and the cursor returns to an arrow.
        const QPoint outside =
            view->mapFromScene(chart->mapToScene(chart->plotArea().bottomLeft() + QPointF(-20, 20)));
        QTest::mouseMove(view->viewport(), outside);
        QCOMPARE(w.window.StatusPanel(0)->text(), "Energy: " + FixedForm(value.x(), 3));
        QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);

        // The longest read-outs, at the far end of both axes, are shown whole.
        w.window.RangeList()->item(2, 1)->setText("-12345");
        const QPoint corner =
            view->mapFromScene(chart->mapToScene(chart->plotArea().bottomRight() + QPointF(-1, -1)));
        QTest::mouseMove(view->viewport(), corner);
        QVERIFY(w.window.StatusPanel(1)->text().startsWith("Intensity: -1."));
        for (int panel : {0, 1}) {
            const QLabel* label = w.window.StatusPanel(panel);
            // Each label's contents must be at least as wide as its text, so neither read-out is
            // cut off.
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(SpectrumWindowTest)
#include "tst_SpectrumWindow.moc"
