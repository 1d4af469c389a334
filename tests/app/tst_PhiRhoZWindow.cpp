/*
 * Tests the phi-rho-z depth curves of a copper run and the window that plots them. CopperCurves
 * maps a line's node type to its shell's generated curve and its own emitted curve, then
 * ComputePhiRhoZCurves turns both into points with a title and X and Y ranges. A hand-made axis
 * checks how those ranges skip the surface depth and non-positive values. The last case builds a
 * TFMDIDistributionXRay window on the copper Ka1 curves and checks its captions, series and
 * log-axis switches.
 */
#include "XRayCopperRun.h"

#include "app/results/CChartView.h"
#include "app/results/PhiRhoZCurves.h"
#include "app/results/TFMDIDistributionXRay.h"
#include "xray/XRayLines.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QLogValueAxis>
#include <QtTest>

namespace {

// Both helpers read the first result, region and element of the shared CopperRun, so every copper
// case sees the same data.
const SXRayElement& Copper() { return CopperRun().results.m_resultXRay[0].Region[0].Characteristic.Element[0]; }
const SXRayArray& DepthAxis() { return CopperRun().results.m_resultXRay[0].Region[0].Characteristic.DepthAxis; }

PhiRhoZCurves CopperCurves(int nodeType)
{
    // Node type 23 is index 0 of XRayLines; the titles below show 23 as Ka1, 25 as Kb1 and 31 as
    // Ma.
    const SXRayLineInfo& line = XRayLines[static_cast<std::size_t>(nodeType - 23)];
    const SXRayElement& e = Copper();
    // Shell 0 takes the K curve, 1 the L curve and any other value the M curve.
    const SXRayPhiRhoZG& generated = line.shell == 0 ? e.GeneratedK : line.shell == 1 ? e.GeneratedL : e.GeneratedM;
    return ComputePhiRhoZCurves(DepthAxis(), generated, EmittedCurve(e, line), nodeType, "Cu");
}

}  // namespace

class PhiRhoZWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Both curves hold a point per depth bin but the last, at the same depths;
    // Ka1 and Kb1 share the K-shell generated curve and differ in emission.
    void copperCurves()
    {
        const PhiRhoZCurves ka1 = CopperCurves(23);
        const PhiRhoZCurves kb1 = CopperCurves(25);
        QCOMPARE(ka1.title, QString("Phi Rho Z Curves Cu Ka1 "));
        QCOMPARE(kb1.title, QString("Phi Rho Z Curves Cu Kb1 "));
        QVERIFY(DepthAxis().NbBin > 2);
        // The last depth bin gives no point, so a run with NbBin bins gives NbBin - 1 points.
        QCOMPARE(int(ka1.generated.size()), DepthAxis().NbBin - 1);
        QCOMPARE(ka1.emitted.size(), ka1.generated.size());
        for (std::size_t i = 0; i < ka1.generated.size(); ++i) {
            QCOMPARE(ka1.emitted[i].x(), ka1.generated[i].x());
            QVERIFY(ka1.generated[i].x() > 0.0);
            if (i > 0)
                QVERIFY(ka1.generated[i].x() > ka1.generated[i - 1].x());
        }
        // Ka1 and Kb1 both take the K-shell generated curve, so only their emitted curves differ.
        QVERIFY(ka1.generated == kb1.generated);
        QVERIFY(ka1.emitted != kb1.emitted);
        QVERIFY(ka1.minY > 0.0 && ka1.minY <= ka1.maxY && ka1.maxY < 1e10);
        QCOMPARE(ka1.minX, ka1.generated.front().x());
        QCOMPARE(ka1.maxX, ka1.generated.back().x());
    }

    // A zero in one curve is plotted in both but widens neither log range; a
    // depth at the surface or above does not count into the X range.
    void logRanges()
    {
        // Centres run to negative depths, yet the X range is positive: 0 at the surface is left
        // out, giving minX 10 and maxX 30.
        SXRayArray axis;
        axis.NbBin = 5;
        axis.Centre = {0.0, -10.0, -20.0, -30.0, -40.0};
        SXRayPhiRhoZG generated;
        SXRayPhiRhoZE emitted;
        for (double g : {0.5, 2.0, 1e-9, 3.0, 9.0})
            generated.Curve.push_back({g, 0.0});
        for (double e : {0.25, 0.0, 0.1, 1.5, 9.0})
            emitted.Curve.push_back({e, 0.0});
        // Only the first four values of each curve become points, so the 9.0 of the last bin
        // enters neither range and maxY is 3.0.
        const PhiRhoZCurves c = ComputePhiRhoZCurves(axis, generated, emitted, 31, "Au");
        QCOMPARE(c.title, QString("Phi Rho Z Curves Au Ma "));
        QCOMPARE(c.generated.size(), std::size_t(4));
        QCOMPARE(c.minX, 10.0);
        QCOMPARE(c.maxX, 30.0);
        QCOMPARE(c.minY, 0.25);
        QCOMPARE(c.maxY, 3.0);

        // Nothing positive: the starting values stay. A curve shorter than the
        // axis (a damaged record) limits the points.
        emitted.Curve.resize(2);
        for (auto& v : emitted.Curve)
            v.Emitted = 0.0;
        // With two emitted values there is one point, and no positive pair leaves minY at 1e10 and
        // maxY at 0.
        const PhiRhoZCurves empty = ComputePhiRhoZCurves(axis, generated, emitted, 23, "Au");
        QCOMPARE(empty.generated.size(), std::size_t(1));
        QCOMPARE(empty.minY, 1e10);
        QCOMPARE(empty.maxY, 0.0);
    }

    // The window on the copper Ka1 curves: captions, two series, and the log
    // switches taking the positive ranges when the axes start at 0 or below.
    void window()
    {
        SNodeData node;
        node.NodeType = 23;
        const SXRayElement& e = Copper();
        // The window takes the K generated and Ka1 emitted curves of the same element; its title
        // adds the energy text after the curve title.
        TFMDIDistributionXRay w(nullptr, &node, &DepthAxis(), &e.GeneratedK, &e.EmittedKa1, "(Energy: 20keV)", "Cu");
        w.show();
        QCOMPARE(w.windowTitle(), QString("Phi Rho Z Curves Cu Ka1 (Energy: 20keV)"));
        QCOMPARE(w.GetTag(), int(CResultWindow::TagDistributionXRay));
        QCOMPARE(*w.GetNode(), node);
        QCOMPARE(w.size(), QSize(719, 614));
        CChartView* chart = w.Chart();
        QCOMPARE(chart->chart()->title(), QString("Phi Rho Z Curves Cu Ka1 "));
        QCOMPARE(chart->SeriesCount(), 2);
        QCOMPARE(chart->Series(0)->name(), QString("Generated"));
        QCOMPARE(chart->Series(1)->name(), QString("Emitted"));
        QCOMPARE(chart->Series(0)->color(), QColor(Qt::red));
        QCOMPARE(chart->Series(1)->color(), QColor(0, 128, 0));
        QVERIFY(chart->chart()->legend()->isVisible());
        QCOMPARE(chart->Axis(Qt::Horizontal)->titleText(), QString("z (nm)"));
        QCOMPARE(chart->Axis(Qt::Vertical)->titleText(), QString("PRZ(pz)"));
        QCOMPARE(w.CheckList()->item(0)->text(), QString("X Axis Log"));
        QCOMPARE(w.CheckList()->item(1)->text(), QString("Y Axis Log"));
        QCOMPARE(chart->Points(0).size(), qsizetype(DepthAxis().NbBin - 1));
        QCOMPARE(chart->Points(1).size(), chart->Points(0).size());

        // Ranges that start at 0 or -1 cannot be drawn on a log axis; checking each switch
        // replaces the lower end with the curves' positive minimum.
        chart->SetAxisRange(Qt::Horizontal, {0.0, 2000.0});
        chart->SetAxisRange(Qt::Vertical, {-1.0, 5.0});
        w.CheckList()->item(0)->setCheckState(Qt::Checked);
        w.CheckList()->item(1)->setCheckState(Qt::Checked);
        QVERIFY(chart->IsLogScale(Qt::Horizontal));
        QVERIFY(chart->IsLogScale(Qt::Vertical));
        QCOMPARE(chart->AxisRange(Qt::Horizontal).m_min, w.Curves().minX);
        QCOMPARE(chart->AxisRange(Qt::Vertical).m_min, w.Curves().minY);
        QCOMPARE(chart->AxisRange(Qt::Vertical).m_max, w.Curves().maxY);
        // Unchecking the Y switch turns that axis back to linear.
        w.CheckList()->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(!chart->IsLogScale(Qt::Vertical));
    }
};

QTEST_MAIN(PhiRhoZWindowTest)
#include "tst_PhiRhoZWindow.moc"
