/*
 * Keeps the main window's result tree and its MDI result windows in step with the session.
 * CreateTree copies the options and builds items from BuildResultTree, storing each leaf's
 * SNodeData and each unbuilt group's place as item data; unfolding a group builds its children
 * from that copy. ClickItem looks for a leaf's open window with FindMDIForm and otherwise calls
 * the opener OpenerOf picks by node type; each opener looks up its result and hands a new window
 * to Show. Windows point into the results, so ClearTree and CloseAllMDIForm delete them first.
 */
#include "app/CFormResultHandle.h"

#include "app/ResultTreeModel.h"
#include "app/results/CResultWindow.h"
#include "app/results/DistributionChartData.h"
#include "app/results/TFMDIDistribution.h"
#include "app/results/TFMDIDistributionXRay.h"
#include "app/results/TFMDISpectrumXRay.h"
#include "app/results/TFMDITrajectory.h"
#include "app/results/TFMDIXRayIntensity.h"
#include "app/results/XRayResultLookup.h"
#include "forms/CGenFunctionForm.h"
#include "forms/CWaitCursor.h"
#include "forms/NumberText.h"
#include "run/CSimulationSession.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <array>

namespace {

// The locale's decimal point as one char, for the captions: a German locale gives ','; a point
// that is not a single ASCII character falls back to '.'.
char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}

// Mirrors the node list depth first; a null parent puts items at the top level. A deferred group
// gets ShowIndicator so its arrow shows with no children, and expanding it reaches
// BuildDeferredChildren.
void AddItems(QTreeWidgetItem* parent, QTreeWidget& tree, const std::vector<SResultTreeNode>& nodes)
{
    for (const SResultTreeNode& node : nodes) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setText(0, QString::fromStdString(node.m_text));
        if (node.m_node)
            item->setData(0, CFormResultHandle::NodeRole, QVariant::fromValue(*node.m_node));
        if (node.m_deferred) {
            item->setData(0, CFormResultHandle::PlaceRole, QVariant::fromValue(*node.m_deferred));
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        AddItems(item, tree, node.m_children);
    }
}

// True for a window found by its node: one of the kinds that keep one (tags 1
// to 4), of the class its tag names.
bool IsFoundByNode(const CResultWindow& window)
{
    // Tag and class must agree; a window of any other tag is never found, so ClickItem opens a new
    // one on each click of its leaf and returns nullptr for it.
    switch (window.GetTag()) {
    case CResultWindow::TagTrajectory: return qobject_cast<const TFMDITrajectory*>(&window) != nullptr;
    case CResultWindow::TagDistribution: return qobject_cast<const TFMDIDistribution*>(&window) != nullptr;
    case CResultWindow::TagDistributionXRay: return qobject_cast<const TFMDIDistributionXRay*>(&window) != nullptr;
    case CResultWindow::TagSpectrumXRay: return qobject_cast<const TFMDISpectrumXRay*>(&window) != nullptr;
    default: return false;
    }
}

}  // namespace

// The table is built once, on the first call; every one of its 43 entries is set, and a type
// outside 0 to 42 gives nullptr. Example: type 27 falls in 23-31 and gets OpenPhiRhoZWindow.
CFormResultHandle::Opener CFormResultHandle::OpenerOf(int type)
{
    // One entry per node type: 0 trajectories, 1-22 electron distributions,
    // 23-31 phi-rho-z curves, 32 spectrum, 33 line intensities, 34-42 lines.
    static const std::array<Opener, 43> openers = [] {
        std::array<Opener, 43> table{};
        for (int t = 1; t <= 22; ++t)
            table[static_cast<std::size_t>(t)] = &CFormResultHandle::OpenDistributionWindow;
        table[0] = &CFormResultHandle::OpenTrajectoryWindow;
        for (int t = 23; t <= 31; ++t)
            table[static_cast<std::size_t>(t)] = &CFormResultHandle::OpenPhiRhoZWindow;
        table[32] = &CFormResultHandle::OpenSpectrumWindow;
        table[33] = &CFormResultHandle::OpenXRayIntensityWindow;
        for (int t = 34; t <= 42; ++t)
            table[static_cast<std::size_t>(t)] = &CFormResultHandle::OpenLineWindow;
        return table;
    }();
    if (type < 0 || type >= static_cast<int>(openers.size()))
        return nullptr;
    return openers[static_cast<std::size_t>(type)];
}

// The tree's width at construction is the floor FitTreeWidth never goes below.
CFormResultHandle::CFormResultHandle(QMdiArea& area, QTreeWidget& tree, CSimulationSession& session, QObject* parent)
    : QObject(parent), m_area(area), m_tree(tree), m_treeMinimumWidth(tree.width()), m_session(session)
{
    connect(&m_area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { WindowActivated(qobject_cast<CResultWindow*>(window)); });
    // Children first, then the width that shows them.
    connect(&m_tree, &QTreeWidget::itemExpanded, this, &CFormResultHandle::BuildDeferredChildren);
    connect(&m_tree, &QTreeView::expanded, this, &CFormResultHandle::FitTreeWidth);
    connect(&m_tree, &QTreeView::collapsed, this, &CFormResultHandle::FitTreeWidth);
}

void CFormResultHandle::FitTreeWidth()
{
    // Example: a hint of 180, frame 1 and scroll bar 16 give 198; with a floor of 150 that stays
    // 198, but in a 300-wide window the cap is max(150, 150) = 150, so the tree is 150 wide.
    const int scrollBar = m_tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_tree);
    const int content = std::max(0, static_cast<const QAbstractItemView&>(m_tree).sizeHintForColumn(0))
                        + 2 * m_tree.frameWidth() + scrollBar;
    int width = std::max(m_treeMinimumWidth, content);
    // window() is the tree itself when it is top level; then no cap applies.
    if (const QWidget* window = m_tree.window(); window != &m_tree)
        width = std::min(width, std::max(m_treeMinimumWidth, window->width() / 2));
    // A fixed width sets both minimum and maximum, so the layout cannot stretch or squeeze it.
    m_tree.setFixedWidth(width);
}

void CFormResultHandle::CreateTree()
{
    // ClearTree also deletes the windows, so none outlive the tree they were opened from.
    ClearTree();
    m_tree.setEnabled(false);
    // A copy: groups unfold by the options the tree was built from, even if the session's options
    // change meanwhile.
    m_treeOptions = m_session.Options();
    m_leavesMarked = false;
    AddItems(nullptr, m_tree, BuildResultTree(m_treeOptions, DecimalSeparator()));
    m_tree.clearSelection();
    FitTreeWidth();
    m_tree.viewport()->update();
}

void CFormResultHandle::ClearTree()
{
    m_tree.clear();
    m_tree.viewport()->update();
    CloseAllMDIForm();
}

int CFormResultHandle::FindMDIForm(const SNodeData& node) const
{
    // Creation order, the same order ClickItem indexes with, so the returned index names the same
    // window there.
    const QList<QMdiSubWindow*> windows = m_area.subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const auto* window = qobject_cast<const CResultWindow*>(windows[i]);
        if (window == nullptr || !IsFoundByNode(*window))
            continue;
        // A window without a node is skipped; the comparison uses SNodeData's own ==.
        if (window->GetNode() && *window->GetNode() == node)
            return static_cast<int>(i);
    }
    return -1;
}

void CFormResultHandle::CloseAllMDIForm()
{
    // Deleted now, not at the next turn of the event loop: the results they
    // point into are about to be cleared or replaced.
    for (QMdiSubWindow* window : m_area.subWindowList())
        delete window;
    // No trajectory window remains, so the panel is hidden whatever the windows reported.
    emit TrajectoryPanelShown(false);
    qDebug() << "All MDI Form Deleted :)";
}

void CFormResultHandle::MarkLeavesWithoutResults()
{
    // Set first, so groups unfolded later mark their new leaves too.
    m_leavesMarked = true;
    for (int k = 0; k < m_tree.topLevelItemCount(); ++k)
        MarkLeaves(m_tree.topLevelItem(k));
    FitTreeWidth();
}

// Children first, then the item itself; items without a node (groups, positions) and items already
// marked are left, so a second call does not append the suffix twice.
void CFormResultHandle::MarkLeaves(QTreeWidgetItem* item)
{
    for (int k = 0; k < item->childCount(); ++k)
        MarkLeaves(item->child(k));
    if (!item->data(0, NodeRole).isValid() || item->data(0, NoResultsRole).toBool())
        return;
    const std::vector<SResultGeneral>& general = m_session.Results().m_resultGeneral;
    const int run = item->data(0, NodeRole).value<SNodeData>().RunIndex;
    // Only a run index in range whose result is flagged computed counts as having results; any
    // other run index is marked.
    if (run >= 0 && run < static_cast<int>(general.size()) && general[static_cast<std::size_t>(run)].m_computed)
        return;
    item->setData(0, NoResultsRole, true);
    item->setText(0, item->text(0) + QStringLiteral(" (no results)"));
    item->setForeground(0, m_tree.palette().brush(QPalette::Disabled, QPalette::Text));
}

void CFormResultHandle::BuildDeferredChildren(QTreeWidgetItem* item)
{
    // At most once per group: the place is cleared before building, so a group with children or
    // without a place is left alone.
    if (item == nullptr || item->childCount() != 0 || !item->data(0, PlaceRole).isValid())
        return;
    const SResultTreePlace place = item->data(0, PlaceRole).value<SResultTreePlace>();
    item->setData(0, PlaceRole, QVariant());
    AddItems(item, m_tree, ResultTreeChildren(m_treeOptions, place, DecimalSeparator()));
    if (m_leavesMarked)
        MarkLeaves(item);
}

CResultWindow* CFormResultHandle::ClickItem(QTreeWidgetItem* item)
{
    // The cursor comes back on each return, including the early one.
    CWaitCursor wait;
    CResultWindow* shown = nullptr;
    // Only a leaf carrying a node opens a window; groups only lose the selection.
    if (item != nullptr && item->childCount() == 0 && item->data(0, NodeRole).isValid()) {
        const SNodeData node = item->data(0, NodeRole).value<SNodeData>();
        const QString caption =
            QString::fromStdString(ResultWindowCaption(m_session.Options(), node, DecimalSeparator()));
        // The message counts run points from 1: RunIndex 0 reads "Run point 1".
        if (item->data(0, NoResultsRole).toBool()) {
            m_tree.clearSelection();
            GenFunctionForm().ShowMessage(
                QStringLiteral("Run point %1 %2 has no results: the run was stopped (or failed) before they were "
                               "computed. Run it again to see them.")
                    .arg(node.RunIndex + 1)
                    .arg(caption),
                QStringLiteral("No results"), CMessageBox::Icon::Information);
            return nullptr;
        }
        // The second lookup, not the opener's return, finds the window; it is -1 when the opener
        // made none or its window is not found by node.
        if (FindMDIForm(node) < 0)
            OpenResultWindow(node, caption);
        const int index = FindMDIForm(node);
        if (index >= 0) {
            shown = qobject_cast<CResultWindow*>(m_area.subWindowList(QMdiArea::CreationOrder)[index]);
            // showNormal restores a minimized or maximized window before it is activated and
            // raised.
            shown->showNormal();
            m_area.setActiveSubWindow(shown);
            shown->raise();
        }
    }
    m_tree.clearSelection();
    return shown;
}

CResultWindow* CFormResultHandle::OpenResultWindow(const SNodeData& node, const QString& caption)
{
    // An out-of-range configuration opens nothing, before any opener looks into the results.
    if (node.ConfigurationIndex < 0 || node.ConfigurationIndex >= m_session.Options().m_count)
        return nullptr;
    const Opener opener = OpenerOf(node.NodeType);
    // Calls the chosen member function on this handle.
    return opener != nullptr ? (this->*opener)(node, caption) : nullptr;
}

CResultWindow* CFormResultHandle::Show(CResultWindow* window)
{
    m_area.addSubWindow(window);
    // Right clicks that its contents leave unanswered come to the window.
    window->installEventFilter(this);
    window->show();
    return window;
}

bool CFormResultHandle::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<CResultWindow*>(watched);
    // Every other event, and any object that is not a result window, goes the usual way.
    if (window == nullptr || event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    const auto* click = static_cast<QContextMenuEvent*>(event);
    // The title bar keeps its own menu.
    if (window->widget() == nullptr || !window->widget()->geometry().contains(click->pos()))
        return false;
    m_area.setActiveSubWindow(window);
    emit GraphicMenuRequested(click->globalPos());
    // Consumed: no other menu opens for this click.
    return true;
}

CResultWindow* CFormResultHandle::OpenDistributionWindow(const SNodeData& node, const QString& caption)
{
    const SDistribution1D* distribution = NodeDistribution(m_session.Results(), node);
    if (distribution == nullptr)
        return nullptr;
    auto* window = new TFMDIDistribution(&node, distribution, caption);
    Show(window);
    const int type = node.NodeType;
    if (type <= 5 || type == 11)
        qDebug() << "MDI Form Created :)";
    return window;
}

CResultWindow* CFormResultHandle::OpenTrajectoryWindow(const SNodeData& node, const QString& caption)
{
    const SResultInteractionVolume* trajectories = NodeTrajectories(m_session.Results(), node);
    if (trajectories == nullptr)
        return nullptr;
    // The panel is shown now; later showings also show the Trajectory menu, and closing hides the
    // panel.
    auto* window = new TFMDITrajectory(nullptr, &node, trajectories, caption, RunPointBeam(node));
    connect(window, &TFMDITrajectory::Shown, this, [this] {
        emit TrajectoryPanelShown(true);
        emit TrajectoryMenuShown();
    });
    connect(window, &TFMDITrajectory::Closed, this, [this] { emit TrajectoryPanelShown(false); });
    Show(window);
    emit TrajectoryPanelShown(true);
    qDebug() << "MDI Form Created :)";
    return window;
}

CResultWindow* CFormResultHandle::OpenPhiRhoZWindow(const SNodeData& node, const QString& caption)
{
    SPhiRhoZRecords r;
    // r is filled only when this returns true; otherwise nothing opens.
    if (!NodePhiRhoZ(m_session.Results(), node, r))
        return nullptr;
    return Show(new TFMDIDistributionXRay(nullptr, &node, r.depthAxis, r.generated, r.emitted, caption,
                                          QString::fromStdString(r.element->Symbol)));
}

CResultWindow* CFormResultHandle::OpenSpectrumWindow(const SNodeData& node, const QString& caption)
{
    const SResultXRay* xray = NodeXRay(m_session.Results(), node);
    const SXRaySpectrumTypeDetector* detected = NodeDetectedSpectrum(m_session.Results(), node);
    if (xray == nullptr || detected == nullptr)
        return nullptr;
    // The window gets pointers into the stored results, not copies of them.
    return Show(new TFMDISpectrumXRay(nullptr, &node, &xray->Spectrum.Axis.Centre, &detected->Total,
                                      &detected->Background, &detected->Characteristic, caption, QString()));
}

// This window takes no caption, only the lines of the first region.
CResultWindow* CFormResultHandle::OpenXRayIntensityWindow(const SNodeData& node, const QString&)
{
    const SXRayCharacteristic* lines = NodeFirstRegionLines(m_session.Results(), node);
    return lines != nullptr ? Show(new TFMDIXRayIntensity(nullptr, lines)) : nullptr;
}

CResultWindow* CFormResultHandle::OpenLineWindow(const SNodeData& node, const QString& caption)
{
    // Finding a line needs the options as well as the results.
    const SXRaySpectrumLine* line = NodeSpectrumLine(m_session.Options(), m_session.Results(), node);
    if (line == nullptr)
        return nullptr;
    return Show(new TFMDISpectrumXRay(nullptr, &node, &line->WindowEnergy, &line->WindowTotal,
                                      &line->WindowBackground, &line->WindowCharacteristic, caption,
                                      QString::fromStdString(line->Symbol)));
}

QPointF CFormResultHandle::RunPointBeam(const SNodeData& node) const
{
    // The options the results were made with, which Save writes with them.
    const SOption options = m_session.SavedOptions();
    if (node.ConfigurationIndex < 0 || node.ConfigurationIndex >= options.m_count)
        return QPointF();
    const SOptionSimulation& s = options.m_simulation[static_cast<std::size_t>(node.ConfigurationIndex)];
    // X comes from XIndex and Y from YIndex, each through the step position of that
    // configuration's simulation record.
    return QPointF(StepPositionX_nm(s, node.XIndex), StepPositionY_nm(s, node.YIndex));
}

void CFormResultHandle::WindowActivated(CResultWindow* window)
{
    // Null when no window is active; the controls then stay as they were.
    if (window != nullptr)
        emit TrajectoryControlsEnabled(window->GetTag() == CResultWindow::TagTrajectory);
}
