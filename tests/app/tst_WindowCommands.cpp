#include "AppTestSupport.h"

#include "app/WindowTiler.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QtTest>

// View > Toolbars and the Window menu.
class WindowCommandsTest : public QObject
{
    Q_OBJECT

private:
    static QList<QMdiSubWindow*> OpenThree(TFMain& window)
    {
        QList<QMdiSubWindow*> windows;
        for (int i = 0; i < 3; ++i) {
            QMdiSubWindow* sub = window.mdiArea->addSubWindow(new QLabel(QString("window %1").arg(i)));
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->resize(150, 100);
            sub->show();
            windows << sub;
        }
        return windows;
    }

private slots:
    // Each item hides and shows its own panel; the others keep theirs.
    void toolbars()
    {
        TFMain window;
        const std::vector<std::pair<QAction*, QToolBar*>> items = {
            {window.mmViewToolbarsOption, window.pnlbttnOption},
            {window.mmViewToolbarsSimulation, window.pnlbttnSimulation},
            {window.mmViewToolbarsFile, window.pnlbttnFile},
            {window.mmViewToolbarsResult, window.pnlbttnResult},
        };
        for (const auto& [item, panel] : items) {
            QVERIFY(item->isChecked());
            for (bool shown : {false, true}) {
                item->trigger();
                QCOMPARE(item->isChecked(), shown);
                for (const auto& [other, otherPanel] : items)
                    QCOMPARE(otherPanel->isHidden(), other == item ? !shown : false);
            }
        }
        QVERIFY(window.pnlbttnTrajectory->isHidden());
    }

    void tileRects_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<QRect>>("expected");
        QTest::newRow("horizontal: stacked, full width")
            << QRect(0, 0, 300, 100) << int(Qt::Horizontal)
            << QList<QRect>{QRect(0, 0, 300, 33), QRect(0, 33, 300, 33), QRect(0, 66, 300, 34)};
        QTest::newRow("vertical: side by side, full height")
            << QRect(10, 20, 301, 90) << int(Qt::Vertical)
            << QList<QRect>{QRect(10, 20, 100, 90), QRect(110, 20, 100, 90), QRect(210, 20, 101, 90)};
        QTest::newRow("one window fills the area")
            << QRect(0, 0, 200, 80) << int(Qt::Horizontal) << QList<QRect>{QRect(0, 0, 200, 80)};
        QTest::newRow("no window") << QRect(0, 0, 200, 80) << int(Qt::Vertical) << QList<QRect>{};
    }

    void tileRects()
    {
        QFETCH(QRect, area);
        QFETCH(int, orientation);
        QFETCH(QList<QRect>, expected);
        const std::vector<QRect> rects =
            TileRects(area, static_cast<int>(expected.size()), static_cast<Qt::Orientation>(orientation));
        QCOMPARE(QList<QRect>(rects.begin(), rects.end()), expected);
    }

    // Three windows in the frame, tiled each way; a minimised one stays out.
    void tiling()
    {
        TFMain window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QMdiSubWindow*> windows = OpenThree(window);
        const QRect area = window.mdiArea->viewport()->rect();
        for (auto [action, orientation] : {std::pair{window.mmWindowTileHorizontally, Qt::Horizontal},
                                           {window.mmWindowTileVertically, Qt::Vertical}}) {
            action->trigger();
            const std::vector<QRect> expected = TileRects(area, 3, orientation);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(windows[i]->geometry(), expected[static_cast<std::size_t>(i)]);
        }
        QCOMPARE(windows[0]->width(), area.width() / 3);
        windows[1]->showMinimized();
        window.mmWindowTileHorizontally->trigger();
        QCOMPARE(windows[2]->geometry(), TileRects(area, 2, Qt::Horizontal)[1]);
        window.mmWindowArrangeIcons->trigger();
        QCOMPARE(windows[1]->geometry().bottomLeft(), area.bottomLeft());
    }

    // Minimise All and Close All with no window do nothing; with three they
    // reach every one.
    void minimiseAndCloseAll()
    {
        TFMain window;
        window.show();
        window.mmWindowMinimiseAll->trigger();
        window.mmWindowCloseAll->trigger();
        QVERIFY(window.mdiArea->subWindowList().isEmpty());

        const QList<QMdiSubWindow*> windows = OpenThree(window);
        window.mmWindowMinimiseAll->trigger();
        for (QMdiSubWindow* sub : windows)
            QVERIFY(sub->isMinimized());
        window.mmWindowCloseAll->trigger();
        QTRY_VERIFY(window.mdiArea->subWindowList().isEmpty());
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "tst_WindowCommands.moc"
