/*
 * Builds the MDI window for one electron distribution. The constructor asks DistributionChartData
 * for titles, points and positive ranges, puts them into a CChartView, and adds the two log check
 * items below it. After that only CheckListChanged runs, switching the log scale of the axis whose
 * item changed.
 */
#include "app/results/TFMDIDistribution.h"

#include "app/results/CChartView.h"
#include "app/results/DistributionChartData.h"

#include <QChart>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Only the title is needed, so the chart data of an empty distribution is computed. A null node
// gives type 0 and so an empty title.
QString TitleOf(const SNodeData* node)
{
    const SDistribution1D none;
    return QString::fromStdString(DistributionChartData(none, node != nullptr ? node->NodeType : 0).m_title);
}

}  // namespace

TFMDIDistribution::TFMDIDistribution(const SNodeData* node, const SDistribution1D* distribution,
                                     const QString& caption, QWidget* parent)
    : CResultWindow(TagDistribution, TitleOf(node) + " " + caption, node, parent)
{
    // A null distribution is charted as an empty one: titles from the node type, no points.
    const SDistribution1D empty;
    const SDistributionChartData data =
        DistributionChartData(distribution != nullptr ? *distribution : empty, node != nullptr ? node->NodeType : 0);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_chart = new CChartView;
    m_chart->chart()->setTitle(QString::fromStdString(data.m_title));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(data.m_points.size()));
    for (const auto& [x, y] : data.m_points)
        points.append(QPointF(x, y));
    m_chart->AddSeries(QString(), Qt::red, points);
    m_chart->SetAxisTitles(QString::fromStdString(data.m_bottomTitle), QString::fromStdString(data.m_leftTitle));
    // "###0.###" below and "###0.########" at the left, as printf allows.
    m_chart->SetLabelFormats(QStringLiteral("%.7g"), QStringLiteral("%.9g"));
    m_chart->SetPositiveRange(Qt::Horizontal, data.m_x);
    m_chart->SetPositiveRange(Qt::Vertical, data.m_y);
    layout->addWidget(m_chart, 1);

    auto* panel = new QWidget;
    panel->setFixedHeight(100);
    auto* panelLayout = new QHBoxLayout(panel);
    m_checkList = new QListWidget;
    m_checkList->setFixedWidth(120);
    for (const char* text : {"X Axis Log", "Y Axis Log"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), m_checkList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // Dropping ItemIsEnabled greys the item and stops the user from checking it.
    if (!data.m_xLogEnabled)
        XAxisLogItem()->setFlags(Qt::ItemIsUserCheckable);
    panelLayout->addWidget(m_checkList);
    panelLayout->addStretch(1);
    layout->addWidget(panel);

    setWidget(body);
    resize(703, 614);
    // Connected after the items get their starting check states, so building the list triggers no
    // scale change.
    connect(m_checkList, &QListWidget::itemChanged, this, &TFMDIDistribution::CheckListChanged);
}

QListWidgetItem* TFMDIDistribution::XAxisLogItem() const { return m_checkList->item(0); }

QListWidgetItem* TFMDIDistribution::YAxisLogItem() const { return m_checkList->item(1); }

void TFMDIDistribution::CheckListChanged(QListWidgetItem* item)
{
    // Any item other than item 0 switches the vertical axis.
    const Qt::Orientation orientation = item == XAxisLogItem() ? Qt::Horizontal : Qt::Vertical;
    m_chart->SetLogScale(orientation, item->checkState() == Qt::Checked);
}
