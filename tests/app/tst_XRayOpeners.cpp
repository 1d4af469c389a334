#include "XRayCopperRun.h"

#include "app/CFormResultHandle.h"
#include "app/results/CChartView.h"
#include "app/results/TFMDIDistributionXRay.h"
#include "app/results/TFMDISpectrumXRay.h"
#include "app/results/TFMDITrajectory.h"
#include "app/results/TFMDIXRayIntensity.h"
#include "run/CSimulationSession.h"

#include <QChart>
#include <QListWidget>
#include <QMdiArea>
#include <QTreeWidget>
#include <QtTest>

namespace {

SNodeData Node(int type, int region = 0, int element = 0)
{
    SNodeData node;
    node.NodeType = static_cast<std::uint8_t>(type);
    node.RegionIndex = region;
    node.ElementIndex = element;
    return node;
}

}  // namespace

class XRayOpenersTest : public QObject
{
    Q_OBJECT

    CSimulationSession m_session;
    QMdiArea m_area;
    QTreeWidget m_tree;
    CFormResultHandle* m_handle = nullptr;
    std::vector<bool> m_panel;

    CResultWindow* Open(const SNodeData& node) { return m_handle->OpenResultWindow(node, "(Energy: 20keV)"); }
    SResultXRay& XRay() { return m_session.Results().m_resultXRay[0]; }

private slots:
    void init()
    {
        m_session.Options() = CopperRun().options;
        m_session.Results() = CopperRun().results;
        m_handle = new CFormResultHandle(m_area, m_tree, m_session, this);
        connect(m_handle, &CFormResultHandle::TrajectoryPanelShown, this,
                [this](bool on) { m_panel.push_back(on); });
    }
    void cleanup()
    {
        m_handle->CloseAllMDIForm();
        delete m_handle;
    }

    // Every X-ray leaf and the trajectories open their window; the chart
    // windows are found again by their own node only, the table never.
    void openAndFind()
    {
        auto* ka1 = qobject_cast<TFMDIDistributionXRay*>(Open(Node(23)));
        auto* kb1 = qobject_cast<TFMDIDistributionXRay*>(Open(Node(25)));
        QVERIFY(ka1 && kb1);
        QCOMPARE(ka1->windowTitle(), QString("Phi Rho Z Curves Cu Ka1 (Energy: 20keV)"));
        QCOMPARE(m_handle->FindMDIForm(Node(23)), 0);
        QCOMPARE(m_handle->FindMDIForm(Node(25)), 1);

        auto* spectrum = qobject_cast<TFMDISpectrumXRay*>(Open(Node(32)));
        QVERIFY(spectrum);
        QCOMPARE(spectrum->Chart()->Points(0).size(), qsizetype(XRay().Spectrum.Axis.NbBin));
        QCOMPARE(m_handle->FindMDIForm(Node(32)), 2);

        auto* line = qobject_cast<TFMDISpectrumXRay*>(Open(Node(34)));
        QVERIFY(line);
        QCOMPARE(line->windowTitle(), QString("X-Ray Line Cu Ka1 (Energy: 20keV)"));

        QVERIFY(qobject_cast<TFMDIXRayIntensity*>(Open(Node(33))));
        QVERIFY(qobject_cast<TFMDIXRayIntensity*>(Open(Node(33))));
        QCOMPARE(m_handle->FindMDIForm(Node(33)), -1);

        m_panel.clear();
        QVERIFY(qobject_cast<TFMDITrajectory*>(Open(Node(0))));
        QCOMPARE(m_panel, std::vector<bool>{true});
        QCOMPARE(m_area.subWindowList().size(), 7);
    }

    // The line list decides: a line not in it opens nothing, of two entries
    // with the same name and atomic number the later one is shown.
    void lineLookup()
    {
        auto& lines = XRay().Spectrum.Emitted.Line;
        const auto ka1 = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.LineName == "Ka1"; });
        QVERIFY(ka1 != lines.end());
        SXRaySpectrumLine later = *ka1;
        later.WindowEnergy = {8000.0, 8010.0};
        later.WindowTotal = later.WindowBackground = later.WindowCharacteristic = {1.0, 2.0};
        std::erase_if(lines, [](const auto& l) { return l.LineName == "Kb1"; });
        lines.push_back(later);
        QVERIFY(Open(Node(36)) == nullptr);  // Kb1
        auto* window = qobject_cast<TFMDISpectrumXRay*>(Open(Node(34)));
        QVERIFY(window);
        QCOMPARE(window->Chart()->Points(0).size(), qsizetype(2));
        QVERIFY(Open(Node(34, 0, 1)) == nullptr);  // no second element in the specimen
    }

    // Records that are not there open nothing: a run point never computed, a
    // region or element beyond the record, curves shorter than the axis, a
    // run index past the results.
    void missingRecords()
    {
        SNodeData pastResults = Node(23);
        pastResults.RunIndex = 4;
        QVERIFY(Open(pastResults) == nullptr);
        QVERIFY(Open(Node(23, 1)) == nullptr);
        QVERIFY(Open(Node(23, 0, 2)) == nullptr);

        XRay().Region[0].Characteristic.Element[0].EmittedKa2.Curve.pop_back();
        QVERIFY(Open(Node(24)) == nullptr);
        QVERIFY(Open(Node(23)) != nullptr);

        XRay() = SResultXRay{};
        for (int type : {23, 31, 33, 34})
            QVERIFY2(Open(Node(type)) == nullptr, qPrintable(QString::number(type)));
        // The spectrum of such a run point is an empty chart, logarithmic or not.
        auto* spectrum = qobject_cast<TFMDISpectrumXRay*>(Open(Node(32)));
        QVERIFY(spectrum);
        QCOMPARE(spectrum->Chart()->Points(0).size(), qsizetype(0));
        spectrum->CheckList()->item(3)->setCheckState(Qt::Checked);
        spectrum->CheckList()->item(4)->setCheckState(Qt::Checked);
        QVERIFY(spectrum->Chart()->IsLogScale(Qt::Vertical));
        m_session.Results().m_resultInteractionVolume.clear();
        QVERIFY(Open(Node(0)) == nullptr);
    }

    // Two regions holding copper: the table lists the first region's lines only.
    void intensityOfFirstRegion()
    {
        XRay().Region.push_back(XRay().Region[0]);
        XRay().Region[1].Characteristic.Element[0].Z = 79;
        auto* table = qobject_cast<TFMDIXRayIntensity*>(Open(Node(33)));
        QVERIFY(table);
        for (std::size_t r = 1; r < table->Cells().size(); ++r)
            QCOMPARE(table->Cells()[r][1], QString("29"));
    }
};

QTEST_MAIN(XRayOpenersTest)
#include "tst_XRayOpeners.moc"
