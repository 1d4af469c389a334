#include "ResultTreeItems.h"
#include "RunSession.h"

#include "app/CFormResultHandle.h"
#include "app/results/CChartView.h"
#include "app/results/TFMDIDistribution.h"

#include <QChart>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

class ResultWindowsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    CSimulationSession m_session;
    QMdiArea m_area;
    QTreeWidget m_tree;
    CFormResultHandle* m_handle = nullptr;
    std::vector<bool> m_panel;
    std::vector<bool> m_controls;

private slots:
    void initTestCase()
    {
        RunCopper(m_session, m_folder);
        m_handle = new CFormResultHandle(m_area, m_tree, m_session, this);
        connect(m_handle, &CFormResultHandle::TrajectoryPanelShown, this,
                [this](bool on) { m_panel.push_back(on); });
        connect(m_handle, &CFormResultHandle::TrajectoryControlsEnabled, this,
                [this](bool on) { m_controls.push_back(on); });
        m_area.resize(1200, 900);
        m_area.show();
    }

    void init()
    {
        m_handle->CreateTree();
        m_tree.setEnabled(true);
    }

    void clickOpensAndBringsBack()
    {
        QTreeWidgetItem* leaf = FindLeaf(m_tree, 5);
        QVERIFY(leaf != nullptr);
        QCOMPARE(leaf->text(0), QString("Depth"));
        QCOMPARE(leaf->parent()->text(0), QString("BSE"));
        QPointer<CResultWindow> first = m_handle->ClickItem(leaf);
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QString("Backscattered Electron Depth Distribution (Energy: 20keV)"));
        QCOMPARE(first->size(), QSize(703, 614));
        QVERIFY(m_tree.selectedItems().isEmpty());
        // Activating a distribution window greys the trajectory controls.
        QVERIFY(!m_controls.empty());
        QCOMPARE(m_controls.back(), false);

        // Another leaf, then the first again: no second window, the first in front.
        QVERIFY(m_handle->ClickItem(FindLeaf(m_tree, 6)) != nullptr);
        QCOMPARE(m_handle->ClickItem(leaf), first.data());
        QCOMPARE(m_area.subWindowList().size(), 2);
        QCOMPARE(m_area.activeSubWindow(), first.data());

        // Closed and opened again: a new window with the same points.
        const QList<QPointF> points = static_cast<TFMDIDistribution*>(first.data())->Chart()->Points(0);
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        auto* again = static_cast<TFMDIDistribution*>(m_handle->ClickItem(leaf));
        QVERIFY(again != nullptr);
        QCOMPARE(again->Chart()->Points(0), points);
    }

    // Points, titles and ranges of a depth, an angular and a lateral
    // distribution of the run.
    void chartContents()
    {
        const SResultBSE& bse = m_session.Results().m_resultBSE[0];
        struct Case {
            int type;
            const SDistribution1D* data;
            const char* title;
            const char* bottom;
            const char* left;
            bool xLog;
        };
        const Case cases[] = {
            {5, &bse.m_depth, "Backscattered Electron Depth Distribution", "z (nm)", "n(z)", true},
            {10, &bse.m_angular, "Backscattered Electron Angular Distribution", "0 (deg)", "n(0)", true},
            {7, &bse.m_lateralX, "Backscattered Electron Lat X Distribution", "x from beam (nm)", "n(x)", false},
            // The energy lost per electron and unit of depth, length or r dr.
            {11, &m_session.Results().m_resultELoss[0].m_depth[SResultELoss::ELossTot],
             "Total Energy Loss: Depth Distribution", "z (nm)", "Energy loss (eV/nm/e-)", true},
            {14, &m_session.Results().m_resultELoss[0].m_radial[SResultELoss::ELossTot],
             "Total Energy Loss: Radial Distribution", "r from beam (nm)", "Energy loss per r dr (eV/nm^2/e-)",
             true},
            {20, &m_session.Results().m_resultELoss[0].m_lateralY[SResultELoss::ELossTot],
             "Total Energy Loss: LatY Distribution", "y from beam (nm)", "Energy loss (eV/nm/e-)", false},
        };
        for (const Case& c : cases) {
            QVERIFY(c.data->m_count > 2);
            auto* window = qobject_cast<TFMDIDistribution*>(m_handle->ClickItem(FindLeaf(m_tree, c.type)));
            QVERIFY(window != nullptr);
            CChartView* chart = window->Chart();
            QCOMPARE(chart->chart()->title(), QString(c.title));
            QCOMPARE(chart->Axis(Qt::Horizontal)->titleText(), QString(c.bottom));
            QCOMPARE(chart->Axis(Qt::Vertical)->titleText(), QString(c.left));
            QCOMPARE(window->XAxisLogItem()->flags().testFlag(Qt::ItemIsEnabled), c.xLog);
            QVERIFY(window->YAxisLogItem()->flags().testFlag(Qt::ItemIsEnabled));
            QCOMPARE(chart->SeriesCount(), 1);
            QCOMPARE(chart->Series(0)->color(), QColor(Qt::red));
            const QList<QPointF>& points = chart->Points(0);
            QCOMPARE(points.size(), c.data->m_count - 1);
            QList<QPointF> expected;
            for (int i = 0; i < c.data->m_count - 1; ++i) {
                const double x = c.data->m_position[i];
                const double shown = c.type == 5 || c.type == 11 ? -x : c.type == 10 ? x * 57.29577951308232 : x;
                const double value = c.type >= 11 ? -c.data->m_value[i] : c.data->m_value[i];
                expected.append({shown, value});
            }
            std::stable_sort(expected.begin(), expected.end(),
                             [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
            QCOMPARE(points, expected);
        }
    }

    // Logarithmic axes over the points of the run.
    void logarithmicAxes()
    {
        // A logarithmic X axis spans the positive degree values of the angles.
        auto* angular = qobject_cast<TFMDIDistribution*>(m_handle->ClickItem(FindLeaf(m_tree, 10)));
        double low = 1e10, high = 1e-4;
        for (const QPointF& p : angular->Chart()->Points(0)) {
            if (p.x() > 1e-7) {
                low = std::min(low, p.x());
                high = std::max(high, p.x());
            }
        }
        angular->XAxisLogItem()->setCheckState(Qt::Checked);
        QCOMPARE(angular->Chart()->AxisRange(Qt::Horizontal).m_min, low);
        QCOMPARE(angular->Chart()->AxisRange(Qt::Horizontal).m_max, high);

        // The depth chart with a logarithmic Y axis over values that are 0 in
        // places: the positive values are shown, the series stays.
        auto* depth = qobject_cast<TFMDIDistribution*>(m_handle->ClickItem(FindLeaf(m_tree, 5)));
        QVERIFY(std::any_of(depth->Chart()->Points(0).begin(), depth->Chart()->Points(0).end(),
                            [](const QPointF& p) { return p.y() <= 0.0; }));
        depth->YAxisLogItem()->setCheckState(Qt::Checked);
        QVERIFY(depth->Chart()->IsLogScale(Qt::Vertical));
        QVERIFY(!depth->Chart()->Series(0)->points().isEmpty());
        for (const QPointF& p : depth->Chart()->Series(0)->points())
            QVERIFY(p.y() > 0);
        depth->YAxisLogItem()->setCheckState(Qt::Unchecked);
        QCOMPARE(depth->Chart()->Series(0)->points(), depth->Chart()->Points(0));
    }

    // The radial energy loss is what its label says, per unit of r dr:
    // summed as v(r) r dr over the rings it gives the energy each electron
    // loses, as the lateral curves' sums of v(x) dx and v(y) dy do (the
    // same electrons in all three, the grids wide enough to hold the whole
    // loss; a reading per nm^2 of the surface would be 2 pi apart).
    void radialEnergyLossIntegratesToTheLateral()
    {
        const SResultELoss& loss = m_session.Results().m_resultELoss[0];
        const auto integral = [this](int type, double width_nm, bool ring) {
            auto* window = qobject_cast<TFMDIDistribution*>(m_handle->ClickItem(FindLeaf(m_tree, type)));
            double sum_eV = 0.0;
            for (const QPointF& p : window->Chart()->Points(0))
                sum_eV += p.y() * (ring ? p.x() : 1.0) * width_nm;
            return sum_eV;
        };
        const double radial_eV = integral(14, loss.m_radial[SResultELoss::ELossTot].m_width, true);
        const double lateralX_eV = integral(17, loss.m_lateralX[SResultELoss::ELossTot].m_width, false);
        const double lateralY_eV = integral(20, loss.m_lateralY[SResultELoss::ELossTot].m_width, false);
        // A 20 keV electron in copper loses most of its energy inside.
        QVERIFY2(lateralX_eV > 10000.0 && lateralX_eV < 20000.0, qPrintable(QString::number(lateralX_eV)));
        QVERIFY2(std::abs(lateralY_eV / lateralX_eV - 1.0) < 0.01, qPrintable(QString::number(lateralY_eV)));
        QVERIFY2(std::abs(radial_eV / lateralX_eV - 1.0) < 0.01,
                 qPrintable(QString("%1 against %2").arg(radial_eV).arg(lateralX_eV)));
    }

    void findByAllEightFields()
    {
        QTreeWidgetItem* leaf = FindLeaf(m_tree, 5);
        m_handle->ClickItem(leaf);
        const SNodeData node = leaf->data(0, CFormResultHandle::NodeRole).value<SNodeData>();
        QCOMPARE(m_handle->FindMDIForm(node), 0);
        for (int field = 0; field < 8; ++field) {
            SNodeData other = node;
            switch (field) {
            case 0: other.RunIndex += 1; break;
            case 1: other.ConfigurationIndex += 1; break;
            case 2: other.EnergyIndex += 1; break;
            case 3: other.XIndex += 1; break;
            case 4: other.YIndex += 1; break;
            case 5: other.RegionIndex += 1; break;
            case 6: other.ElementIndex += 1; break;
            case 7: other.NodeType += 1; break;
            }
            QCOMPARE(m_handle->FindMDIForm(other), -1);
        }
    }

    // Windows are gone at once, before results could be replaced, and the
    // trajectory panel is hidden.
    void closeAllDeletesAtOnce()
    {
        QPointer<CResultWindow> a = m_handle->ClickItem(FindLeaf(m_tree, 1));
        QPointer<CResultWindow> b = m_handle->ClickItem(FindLeaf(m_tree, 11));
        QVERIFY(a && b);
        m_panel.clear();
        m_handle->CloseAllMDIForm();
        QVERIFY(!a && !b);
        QVERIFY(m_area.subWindowList().isEmpty());
        QCOMPARE(m_panel, std::vector<bool>{false});
        // Rebuilding the tree also removes every window.
        QPointer<CResultWindow> c = m_handle->ClickItem(FindLeaf(m_tree, 2));
        m_handle->CreateTree();
        QVERIFY(!c);
        QVERIFY(!m_tree.isEnabled());
    }

    // A leaf whose run point is not in the stored results opens nothing.
    void leafPastTheResultsOpensNothing()
    {
        QTreeWidgetItem* leaf = FindLeaf(m_tree, 5);
        const SResult saved = m_session.Results();
        m_session.ClearResult();
        QVERIFY(m_handle->ClickItem(leaf) == nullptr);
        QVERIFY(m_area.subWindowList().isEmpty());
        QVERIFY(m_tree.selectedItems().isEmpty());
        m_session.Results() = saved;
    }

    void cleanup() { m_handle->CloseAllMDIForm(); }
};

QTEST_MAIN(ResultWindowsTest)
#include "tst_ResultWindows.moc"
