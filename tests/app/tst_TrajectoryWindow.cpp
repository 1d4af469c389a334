#include "AppTestSupport.h"
#include "XRayCopperRun.h"

#include "app/CFormResultHandle.h"
#include "app/TFMain.h"
#include "app/results/CTrajectoryImageView.h"
#include "app/results/TFMDITrajectory.h"
#include "forms/CGenFunctionForm.h"
#include "forms/NumberForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

class TrajectoryWindowTest : public QObject
{
    Q_OBJECT

    static const SResultInteractionVolume& Kept() { return CopperRun().results.m_resultInteractionVolume[0]; }

private slots:
    // The copper run's trajectories: first picture in X-Z from the extents,
    // the status after a redraw, the scale bar on the shown copy only.
    void window()
    {
        QVERIFY(Kept().m_nbTrajectory > 0);
        SNodeData node;
        TFMDITrajectory w(nullptr, &node, &Kept(), "(Energy: 20keV)");
        QCOMPARE(w.windowTitle(), QString("Electron Trajectories (Energy: 20keV)"));
        QCOMPARE(w.GetTag(), int(CResultWindow::TagTrajectory));
        QCOMPARE(w.size(), QSize(598, 553));
        QCOMPARE(w.StatusPanel(0)->text(), QString("Display"));
        QCOMPARE(w.StatusPanel(1)->text(), QString("X-Z plane"));
        QVERIFY(w.Vertical_nm() > 100.0 && w.Vertical_nm() < 5000.0);
        QCOMPARE(w.Horizontal_nm(), w.Vertical_nm());
        QCOMPARE(w.Bitmap().format(), QImage::Format_Indexed8);
        QCOMPARE(w.ShownPicture().size(), QSize(1024, 1024));
        QVERIFY(w.ShownPicture() != w.Bitmap().convertToFormat(QImage::Format_RGB32));

        w.SetPlane(CTrajectoryPicture::PlaneYZ);
        w.AutoScale();
        QCOMPARE(w.StatusPanel(1)->text(), QString("Y-Z plane"));
        w.SetScale(3000, 0, true);
        QCOMPARE(w.Horizontal_nm(), 3000.0);
        QCOMPARE(w.Vertical_nm(), 3000.0);
    }

    // The read-out under the mouse over the shown square.
    void mouseReadOut()
    {
        const SResultInteractionVolume empty;
        SNodeData node;
        TFMDITrajectory w(nullptr, &node, &empty, "");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CTrajectoryImageView* view = w.ImageView();
        const int side = view->Side();
        QVERIFY(side > 100);
        QTest::mouseMove(view, QPoint(side / 2, side / 4));
        QCOMPARE(w.StatusPanel(2)->text(), QString("X (nm) 0"));
        QCOMPARE(w.StatusPanel(3)->text(),
                 "Z (nm) " + GeneralForm(CGenFunctionForm::RoundDecimal((side / 4) * 2000.0 / side, 3)));

        // Read-outs of a wide picture are shown whole.
        w.SetScale(20000, 10000, false);
        QTest::mouseMove(view, QPoint(1, side - 2));
        for (int panel : {2, 3}) {
            const QLabel* label = w.StatusPanel(panel);
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        }
    }

    // A line scan at X = 0 and +2000 nm: each run point's trajectories are
    // laid out around its own beam, so both pictures take ranges of the same
    // size (the picture at 2000 nm took more than twice the distance to 0,
    // its trajectories in a corner), and the middle of the picture reads the
    // beam's position.
    void scanPositionsLaidOutAroundTheirBeam()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& main = started.window;
        LoadCopper(main, 60);
        SOptionSimulation& s = main.Session().Options().m_simulation[0];
        s.MultiPosXInit = true;
        s.StartPosXInit = 0.0;
        s.EndPosXInit = s.StepPosXInit = 2000.0;
        s.NbStepPosXInit = 2;
        main.Session().Options().m_resultTrajectory[0].DisplayTrajectory = true;
        main.Session().Options().m_resultTrajectory[0].NbTrajectory = 60;
        main.findChild<QAction*>("mmSimulationRun")->trigger();
        QVERIFY(WaitForRunEnd(main, 60000));

        double range[2] = {0.0, 0.0};
        for (int x = 0; x < 2; ++x) {
            SNodeData node;
            node.RunIndex = node.XIndex = x;
            auto* window = qobject_cast<TFMDITrajectory*>(main.FormResultHandle().OpenResultWindow(node, ""));
            QVERIFY(window != nullptr);
            range[x] = window->Horizontal_nm();
            window->show();
            const int side = window->ImageView()->Side();
            QTest::mouseMove(window->ImageView(), QPoint(side / 2, side / 4));
            QCOMPARE(window->StatusPanel(2)->text(), x == 0 ? QString("X (nm) 0") : QString("X (nm) 2000"));
        }
        QVERIFY2(range[1] < 1.5 * range[0] && range[0] < 1.5 * range[1],
                 qPrintable(QString("%1 nm at X = 0, %2 nm at X = 2000").arg(range[0]).arg(range[1])));
    }

    // Opened by the main window's result handle: panel and menu appear;
    // closing hides the panel and leaves the menu.
    void mainWindowControls()
    {
        TFMain main;
        main.Session().Options() = CopperRun().options;
        main.Session().Results() = CopperRun().results;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* panel = main.findChild<QToolBar*>("pnlbttnTrajectory");
        auto* menu = main.findChild<QMenu*>("Trajectory1");
        QVERIFY(panel != nullptr && menu != nullptr);
        QVERIFY(!panel->isVisible());
        QVERIFY(!menu->menuAction()->isVisible());
        SNodeData node;
        CResultWindow* trajectories = main.FormResultHandle().OpenResultWindow(node, "");
        QVERIFY(qobject_cast<TFMDITrajectory*>(trajectories) != nullptr);
        QCOMPARE(trajectories->mdiArea(), main.findChild<QMdiArea*>("mdiArea"));
        QVERIFY(panel->isVisible());
        QVERIFY(menu->menuAction()->isVisible());

        trajectories->close();
        QVERIFY(!panel->isVisible());
        QVERIFY(menu->menuAction()->isVisible());
    }
};

QTEST_MAIN(TrajectoryWindowTest)
#include "tst_TrajectoryWindow.moc"
