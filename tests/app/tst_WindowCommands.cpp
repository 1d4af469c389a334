#include "AppTestSupport.h"
#include "MainWindowControls.h"

#include "app/WindowTiler.h"

#include "app/CStatusRow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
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
            QMdiSubWindow* sub = ResultFrame(window)->addSubWindow(new QLabel(QString("window %1").arg(i)));
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->resize(150, 100);
            sub->show();
            windows << sub;
        }
        return windows;
    }

    // One line per menu item as the user meets it: its text, "-" for a
    // separator, a submenu's items indented below it; a check mark, a
    // greyed or a hidden item says so.
    static void DescribeMenu(const QMenu* menu, const QString& indent, QStringList& lines)
    {
        for (const QAction* item : menu->actions()) {
            QString line = indent + (item->isSeparator() ? QStringLiteral("-") : item->text());
            if (item->isCheckable())
                line += item->isChecked() ? " [x]" : " [ ]";
            if (!item->isEnabled())
                line += " greyed";
            if (!item->isVisible())
                line += " hidden";
            lines << line;
            if (item->menu() != nullptr)
                DescribeMenu(item->menu(), indent + "  ", lines);
        }
    }

    // Every menu of the menu bar, described as DescribeMenu does, after its
    // own title.
    static QStringList MenuLines(const TFMain& window)
    {
        QStringList menus;
        for (const QAction* top : window.menuBar()->actions()) {
            menus << top->text() + (top->isVisible() ? "" : " hidden");
            DescribeMenu(top->menu(), "  ", menus);
        }
        return menus;
    }

    // The menus of a window just started, none of whose commands has a
    // shortcut.
    static void CheckMenus(TFMain& window)
    {
        // clang-format off
        const QStringList expectedMenus = {
            "&File", "  New", "  Open...", "  -", "  Save", "  Save As...", "  -", "  Batch ...", "  -",
            "  Exit",
            "View", "  Toolbars", "    Option [x]", "    Simulation [x]", "    File [x]", "    Result [x]",
            "  -",
            "Option", "  Option Simulation", "  Option Specimen", "  Option X-Ray", "  Option Advanced",
            "  Option Physics Model",
            "Result", "  General", "  Trajectory", "  Distribution", "  Special greyed hidden",
            "&Simulation", "  Run", "  Pause [ ] greyed", "  Stop greyed",
            "&Graphic hidden", "  Save Graphic...", "  Save Data...", "  -", "  &Print...",
            "  P&rint Setup...", "  -", "  Close",
            "Trajectory hidden", "  Auto Scale", "  Set Scale", "  Type", "    X-Z Plane [x]",
            "    Y-Z Plane [ ]", "    X-Y Plane [ ]",
            "Window", "  Cascade", "  Tile Horizontally", "  Tile Vertically", "  Arrange Icons",
            "  Minimise All", "  Close All",
            "&Help", "  About Korvalis...",
        };
        // clang-format on
        QCOMPARE(MenuLines(window), expectedMenus);
        for (const QAction* action : window.findChildren<QAction*>())
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
    }

    // Each panel: its hint, then its controls with their hints.
    static QStringList PanelLines(TFMain& window)
    {
        QStringList panels;
        for (const char* name :
             {"pnlbttnFile", "pnlbttnOption", "pnlbttnResult", "pnlbttnSimulation", "pnlbttnTrajectory"}) {
            const QToolBar* panel = FindControl<QToolBar>(window, name);
            QString line = panel->objectName() + " (" + panel->toolTip() + ")" + (panel->isHidden() ? " hidden" : "")
                           + (panel->isEnabled() ? "" : " greyed") + ":";
            for (QAction* action : panel->actions()) {
                const QWidget* control = panel->widgetForAction(action);
                line += " " + control->toolTip() + (control->isEnabled() ? "" : " greyed")
                        + (action->isVisible() ? "" : " hidden") + ";";
            }
            panels << line;
        }
        return panels;
    }

    static void CheckPanels(TFMain& window)
    {
        const QStringList expectedPanels = {
            "pnlbttnFile (Option): New; Open; Save;",
            "pnlbttnOption (Option): Option Simulation; Option Specimen; Option X-Ray; Option Advanced; "
            "Option Physics Model;",
            "pnlbttnResult (Option): Option Result General; Option Result Trajectory; Option Result "
            "Distribution; Option Result Special greyed hidden;",
            "pnlbttnSimulation (Option): Run; Pause greyed; Stop greyed;",
            "pnlbttnTrajectory (Option) hidden greyed: Change Plane greyed; Auto Rescale greyed; Manual Rescale "
            "greyed;",
        };
        QCOMPARE(PanelLines(window), expectedPanels);
        QCOMPARE(FindControl<QToolBar>(window, "pnlbttnFile")->windowTitle(), QString("Option"));
        QCOMPARE(FindControl<QToolBar>(window, "pnlbttnOption")->windowTitle(), QString("Option"));
    }

    // The trajectory plane list: its three planes, the first chosen.
    static void CheckPlanes(TFMain& window)
    {
        const QComboBox* planes = FindControl<QComboBox>(window, "cmbbxTrajectoryPlane");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(planes->itemText(i), QStringList({"X-Z Plane", "Y-Z Plane", "X-Y Plane"})[i]);
        // The start-up selects the first plane, as the menu's tick shows.
        QCOMPARE(planes->currentIndex(), 0);
        QCOMPARE(planes->currentText(), QString("X-Z Plane"));
        QVERIFY(Command(window, "XZPlane1")->isChecked());
        // The plane list shows its items whole.
        QVERIFY(planes->width() >= 80);
        QVERIFY(planes->width() >= planes->sizeHint().width());
    }

    // The status rows: texts, at least the widths the panels were designed
    // with, and room for the longest text each shows at the width the window
    // starts with, the width that shows them whole, which leaves 24 pixels
    // for the frame of a window on a screen 1024 pixels wide.
    static void CheckStatusRows(TFMain& window)
    {
        struct SPanel {
            CStatusRow* row;
            int index;
            const char* text;
            int width;
            const char* widest;
        };
        const SPanel status[] = {
            {UpperStatusRow(window), 0, "Ready", 200, "Init Simulation"},
            {UpperStatusRow(window), 1, "No File", 200, "No File"},
            {LowerStatusRow(window), 0, "1/1", 50, "1000000/1000000"},
            {LowerStatusRow(window), 1, "Progress: 0.0%", 100, "Progress: 100.0%"},
            {LowerStatusRow(window), 3, "Elapsed Time: 00:00:00", 130, "Elapsed Time: 99:59:59"},
            {LowerStatusRow(window), 4, "Time Remaining: 00:00:00", 140, "Time Remaining: under 1 s"},
            {LowerStatusRow(window), 5, "n : 0.00000 \u00b1 0.00000", 50, "n : 0.5853333 \u00b1 0.0089948"},
            {LowerStatusRow(window), 6, "T : 0.00000 \u00b1 0.00000", 50, "T : 0.9276000 \u00b1 0.0036649"},
        };
        QVERIFY(window.width() >= 638);
        const int whole = LowerStatusRow(window)->PreferredWidth();
        QVERIFY2(whole <= 1000, qPrintable(QString::number(whole)));
        QCOMPARE(window.width(), std::max(638, whole));
        QTRY_COMPARE(LowerStatusRow(window)->width(), window.width());
        for (const SPanel& p : status) {
            const CStatusCell* label = p.row->Panel(p.index);
            QCOMPARE(p.row->Text(p.index), QString::fromUtf8(p.text));
            QVERIFY2(label->width() >= p.width, p.text);
            const int room = label->contentsRect().width() - label->indent();
            QVERIFY2(room >= label->fontMetrics().horizontalAdvance(QString::fromUtf8(p.widest)), p.widest);
            p.row->SetText(p.index, QString::fromUtf8(p.widest));
            QCOMPARE(label->ShownText(), QString::fromUtf8(p.widest));
            p.row->SetText(p.index, QString::fromUtf8(p.text));
        }
        QCOMPARE(UpperStatusRow(window)->height(), 19);
        QCOMPARE(LowerStatusRow(window)->height(), 22);
    }

    // Each cell of a status row lies inside the row, over no other cell,
    // and draws its text whole or cut short: the start of its text and an
    // ellipsis, within the cell's frame.
    static void CheckCellsApart(const CStatusRow& row, int width)
    {
        const QString at = QString(" at %1 px, cell ").arg(width);
        for (int i = 0; i < row.PanelCount(); ++i) {
            const QRect cell = row.Cell(i)->geometry();
            QVERIFY2(row.Cell(i)->isVisible() && !cell.isEmpty(), qPrintable(at + QString::number(i)));
            QVERIFY2(row.rect().contains(cell), qPrintable(at + QString::number(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY2(!cell.intersects(row.Cell(j)->geometry()), qPrintable(at + QString::number(i)));
            const CStatusCell* text = row.Panel(i);
            if (text == nullptr)
                continue;
            const QString shown = text->ShownText();
            const QString what = at + QString::number(i) + ": " + shown;
            QVERIFY2(text->fontMetrics().horizontalAdvance(shown) <= text->contentsRect().width() - text->indent(),
                     qPrintable(what));
            if (shown != text->text()) {
                const QString ellipsis = shown.endsWith(QChar(0x2026)) ? QString(QChar(0x2026)) : QString("...");
                QVERIFY2(shown.endsWith(ellipsis), qPrintable(what));
                QVERIFY2(text->text().startsWith(shown.chopped(ellipsis.size())), qPrintable(what));
            }
        }
    }

    // A text deep in the narrow result tree is shown whole, to scroll to.
    static void CheckDeepTreeText(TFMain& window)
    {
        QTreeWidget* tree = ResultTree(window);
        QTreeWidgetItem* deep =
            new QTreeWidgetItem(new QTreeWidgetItem(new QTreeWidgetItem(tree, {"copper"}), {"20 keV"}),
                                {"Interaction Volume of a long name"});
        tree->expandAll();
        QTRY_VERIFY(tree->visualItemRect(deep).width() >= tree->fontMetrics().horizontalAdvance(deep->text(0)));
    }

private slots:
    // The menus, tool panels and status rows of a window just started.
    void layoutAtStartUp()
    {
        TFMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each step returns on its first failed check; the test stops there.
        for (void (*check)(TFMain&) : {CheckMenus, CheckPanels, CheckPlanes, CheckStatusRows, CheckDeepTreeText}) {
            check(window);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(window.height(), 460);
        QCOMPARE(window.windowTitle(), QString("Korvalis"));
    }

    // A window dragged narrower than the status rows' texts, down to the
    // least width it allows, keeps every status cell apart: whole or cut
    // short, never drawn over another; the rows stay one above the other.
    void statusRowsWhenNarrow()
    {
        TFMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CStatusRow* upper = UpperStatusRow(window);
        CStatusRow* lower = LowerStatusRow(window);
        // The longest text of each cell, and a long file name.
        upper->SetText(0, "Init Simulation");
        upper->SetText(1, "/home/someone/simulations of a long name/copper on iron at 20 keV.kvc");
        const char* widest[] = {"1000000/1000000",
                                "Progress: 100.0%",
                                "",
                                "Elapsed Time: 99:59:59",
                                "Time Remaining: under 1 s",
                                "n : 0.5853333 \u00b1 0.0089948",
                                "T : 0.9276000 \u00b1 0.0036649"};
        QCOMPARE(lower->PanelCount(), 7);
        for (int i = 0; i < lower->PanelCount(); ++i)
            lower->SetText(i, QString::fromUtf8(widest[i]));
        const int least = window.minimumWidth();
        QVERIFY2(least <= 490, qPrintable(QString::number(least)));
        for (const int width : {window.width(), 800, 640, 490, least}) {
            window.resize(width, window.height());
            QTRY_COMPARE(lower->width(), width);
            QCOMPARE(upper->width(), width);
            QVERIFY(upper->geometry().bottom() < lower->geometry().top());
            for (const CStatusRow* row : {upper, lower}) {
                CheckCellsApart(*row, width);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // At the least width every text of the lower row is cut short.
        for (const int i : {1, 3, 4, 5, 6})
            QVERIFY(lower->Panel(i)->ShownText() != lower->Text(i));
    }

    // Each item hides and shows its own panel; the others keep theirs.
    void toolbars()
    {
        TFMain window;
        const std::vector<std::pair<QAction*, QToolBar*>> items = {
            {Command(window, "mmViewToolbarsOption"), FindControl<QToolBar>(window, "pnlbttnOption")},
            {Command(window, "mmViewToolbarsSimulation"), FindControl<QToolBar>(window, "pnlbttnSimulation")},
            {Command(window, "mmViewToolbarsFile"), FindControl<QToolBar>(window, "pnlbttnFile")},
            {Command(window, "mmViewToolbarsResult"), FindControl<QToolBar>(window, "pnlbttnResult")},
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
        QVERIFY(FindControl<QToolBar>(window, "pnlbttnTrajectory")->isHidden());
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
        const QRect area = ResultFrame(window)->viewport()->rect();
        for (auto [action, orientation] : {std::pair{Command(window, "mmWindowTileHorizontally"), Qt::Horizontal},
                                           {Command(window, "mmWindowTileVertically"), Qt::Vertical}}) {
            action->trigger();
            const std::vector<QRect> expected = TileRects(area, 3, orientation);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(windows[i]->geometry(), expected[static_cast<std::size_t>(i)]);
        }
        QCOMPARE(windows[0]->width(), area.width() / 3);
        windows[1]->showMinimized();
        Command(window, "mmWindowTileHorizontally")->trigger();
        QCOMPARE(windows[2]->geometry(), TileRects(area, 2, Qt::Horizontal)[1]);
        Command(window, "mmWindowArrangeIcons")->trigger();
        QCOMPARE(windows[1]->geometry().bottomLeft(), area.bottomLeft());
    }

    // A result window larger than the frame can be scrolled into view.
    void largeWindowScrolls()
    {
        TFMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMdiSubWindow* sub = ResultFrame(window)->addSubWindow(new QLabel("large"));
        sub->resize(794, 780);
        sub->show();
        QTRY_VERIFY(ResultFrame(window)->verticalScrollBar()->isVisible());
        QVERIFY(ResultFrame(window)->verticalScrollBar()->maximum() > 0);
        sub->close();
    }

    // Minimise All and Close All with no window do nothing; with three they
    // reach every one.
    void minimiseAndCloseAll()
    {
        TFMain window;
        window.show();
        Command(window, "mmWindowMinimiseAll")->trigger();
        Command(window, "mmWindowCloseAll")->trigger();
        QVERIFY(ResultFrame(window)->subWindowList().isEmpty());

        const QList<QMdiSubWindow*> windows = OpenThree(window);
        Command(window, "mmWindowMinimiseAll")->trigger();
        for (QMdiSubWindow* sub : windows)
            QVERIFY(sub->isMinimized());
        Command(window, "mmWindowCloseAll")->trigger();
        QTRY_VERIFY(ResultFrame(window)->subWindowList().isEmpty());
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "tst_WindowCommands.moc"
