/*
 * Builds the phi-rho-z MDI window. The constructor computes the curves once into m_curves, then
 * gives the two series, axis titles and positive ranges to a CChartView and adds the log check
 * list. CheckListClick re-reads both items on each change.
 */
#include "app/results/TFMDIDistributionXRay.h"

#include "app/results/CChartView.h"

#include <QChart>
#include <QLegend>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Copies the computed points into the QList that AddSeries takes.
QList<QPointF> ToList(const std::vector<QPointF>& points) { return QList<QPointF>(points.begin(), points.end()); }

QListWidgetItem* CheckItem(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

}  // namespace

// node, depthAxis, generated and emitted are all dereferenced here, so none may be null. The
// caption follows the line word directly, and the word's trailing blank separates them.
TFMDIDistributionXRay::TFMDIDistributionXRay(QWidget* parent, const SNodeData* node, const SXRayArray* depthAxis,
                                             const SXRayPhiRhoZG* generated, const SXRayPhiRhoZE* emitted,
                                             const QString& caption, const QString& symbol)
    : CResultWindow(TagDistributionXRay,
                    QStringLiteral("Phi Rho Z Curves ") + symbol + PhiRhoZLineWord(node->NodeType) + caption, node,
                    parent),
      m_curves(ComputePhiRhoZCurves(*depthAxis, *generated, *emitted, node->NodeType, symbol))
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_chart = new CChartView;
    m_chart->chart()->setTitle(m_curves.title);
    m_chart->chart()->legend()->show();
    m_chart->AddSeries(QStringLiteral("Generated"), QColor(255, 0, 0), ToList(m_curves.generated));
    m_chart->AddSeries(QStringLiteral("Emitted"), QColor(0, 128, 0), ToList(m_curves.emitted));
    m_chart->SetAxisTitles(QStringLiteral("z (nm)"), QStringLiteral("PRZ(pz)"));
    m_chart->SetLabelFormats(QStringLiteral("%.7g"), QStringLiteral("%.9g"));
    // When no bin passed the filters in ComputePhiRhoZCurves, these pairs still hold their
    // starting values of 1e10 and 0.
    m_chart->SetPositiveRange(Qt::Horizontal, {m_curves.minX, m_curves.maxX});
    m_chart->SetPositiveRange(Qt::Vertical, {m_curves.minY, m_curves.maxY});
    layout->addWidget(m_chart, 1);

    auto* panel = new QWidget;
    panel->setFixedHeight(116);
    auto* panelLayout = new QHBoxLayout(panel);
    m_checkList = new QListWidget;
    m_checkList->setFixedWidth(120);
    CheckItem(m_checkList, QStringLiteral("X Axis Log"));
    CheckItem(m_checkList, QStringLiteral("Y Axis Log"));
    // Connected after both items are set unchecked, so setup triggers no scale change.
    connect(m_checkList, &QListWidget::itemChanged, this, &TFMDIDistributionXRay::CheckListClick);
    panelLayout->addWidget(m_checkList);
    panelLayout->addStretch(1);
    layout->addWidget(panel);

    setWidget(body);
    resize(719, 614);
}

void TFMDIDistributionXRay::CheckListClick()
{
    // Both axes are set from their items, whichever one changed.
    m_chart->SetLogScale(Qt::Horizontal, m_checkList->item(0)->checkState() == Qt::Checked);
    m_chart->SetLogScale(Qt::Vertical, m_checkList->item(1)->checkState() == Qt::Checked);
}
