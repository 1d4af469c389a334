#pragma once

#include "app/ResultTreeModel.h"
#include "data/SNodeData.h"
#include "options/SOption.h"

#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

class CResultWindow;
class CSimulationSession;
class QMdiArea;
class QTreeWidget;
class QTreeWidgetItem;

Q_DECLARE_METATYPE(SNodeData)
Q_DECLARE_METATYPE(SResultTreePlace)

// The result tree of the main window and the result windows it opens: builds
// the tree from the options, opens the window of a clicked leaf (or brings
// it to the front), finds open windows by their node and deletes them all
// before the results they show are cleared or replaced. What the result
// windows ask of the main window's trajectory controls it passes on as its
// signals.
//
// A leaf carries its SNodeData as item data (column 0, NodeRole); group and
// position nodes carry none. A tree too large to build whole
// (BuildResultTree) is built a level at a time: a group whose children are
// not built yet shows that it has some and carries its place (PlaceRole);
// unfolding it builds them from the options the tree was created from.
//
// Openers: one per node type (0 to 42), in the table of OpenerOf. Adding a
// window kind is one opener function of the signature Opener and its entry
// in that table; a type without an opener opens nothing.
class CFormResultHandle : public QObject
{
    Q_OBJECT

public:
    static constexpr int NodeRole = Qt::UserRole + 1;
    // True on the leaves of a run point without results.
    static constexpr int NoResultsRole = Qt::UserRole + 2;
    // The SResultTreePlace of a group whose children are not built yet.
    static constexpr int PlaceRole = Qt::UserRole + 3;

    // What it works on: the main window's MDI area and result tree, and the
    // session holding the options and results.
    CFormResultHandle(QMdiArea& area, QTreeWidget& tree, CSimulationSession& session, QObject* parent = nullptr);

    // Clears the tree and builds it again from the options; the tree is left
    // disabled.
    void CreateTree();
    // Widens the tree to its widest caption shown (built, expanded or
    // collapsed), so that no caption is cut, or narrows it back; never
    // narrower than at the start, nor wider than half its window when that
    // is wider (the rest then scrolls into view).
    void FitTreeWidth();
    // Empties the tree and deletes every result window.
    void ClearTree();
    // The index among the MDI area's windows of the open window of node (a
    // trajectory, distribution, phi-rho-z or spectrum window whose node
    // equals it in all eight fields), or -1.
    int FindMDIForm(const SNodeData& node) const;
    // Deletes every result window at once and hides the trajectory panel.
    void CloseAllMDIForm();

    // After a run: the leaves of every run point whose results the run did
    // not compute (cut by a stop, or failed) say so: "Interaction Volume (no
    // results)", greyed; a click on one explains instead of opening a window.
    // Leaves built later by unfolding a group are marked alike.
    void MarkLeavesWithoutResults();
    // Builds the children of a group shown with children not built yet.
    void BuildDeferredChildren(QTreeWidgetItem* item);
    // A click on a tree item: for a leaf, opens its window or brings the open
    // one to the front (for a leaf without results, says why there is
    // none); then clears the selection. Returns the window shown, or nullptr.
    CResultWindow* ClickItem(QTreeWidgetItem* item);
    // Opens a new window of node with the caption; nullptr when its type has
    // no opener or its result is not in the stored results.
    CResultWindow* OpenResultWindow(const SNodeData& node, const QString& caption);

    using Opener = CResultWindow* (CFormResultHandle::*)(const SNodeData& node, const QString& caption);
    static Opener OpenerOf(int nodeType);

    QMdiArea& Area() const { return m_area; }
    CSimulationSession& Session() const { return m_session; }

signals:
    // The main window's trajectory tool panel: shown when a trajectory window
    // opens or is shown, hidden when one is closed or every window deleted.
    void TrajectoryPanelShown(bool shown);
    // The main window's Trajectory menu, shown with a trajectory window; it
    // stays when the window closes.
    void TrajectoryMenuShown();
    // The main window's trajectory controls: enabled when a trajectory window
    // is activated, disabled when another result window is.
    void TrajectoryControlsEnabled(bool enabled);
    // A right click inside a result window (not on its title bar), which has
    // been made the active one: the main window's Graphic menu, at the
    // click's screen position.
    void GraphicMenuRequested(const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds the window to the MDI area and shows it.
    CResultWindow* Show(CResultWindow* window);
    CResultWindow* OpenDistributionWindow(const SNodeData& node, const QString& caption);
    CResultWindow* OpenTrajectoryWindow(const SNodeData& node, const QString& caption);
    CResultWindow* OpenPhiRhoZWindow(const SNodeData& node, const QString& caption);
    CResultWindow* OpenSpectrumWindow(const SNodeData& node, const QString& caption);
    CResultWindow* OpenXRayIntensityWindow(const SNodeData& node, const QString& caption);
    CResultWindow* OpenLineWindow(const SNodeData& node, const QString& caption);
    void WindowActivated(CResultWindow* window);
    // The beam position of a node's run point (nm), as the run took it.
    QPointF RunPointBeam(const SNodeData& node) const;
    // Marks item and the leaves below it whose run point has no results.
    void MarkLeaves(QTreeWidgetItem* item);

    QMdiArea& m_area;
    QTreeWidget& m_tree;
    int m_treeMinimumWidth;
    CSimulationSession& m_session;
    // The options the tree was created from, which its groups unfold by.
    SOption m_treeOptions;
    bool m_leavesMarked = false;
};
