/*
 * Builds the X-ray spectrum MDI window: the three curves of ComputeSpectrumSeries in a CChartView,
 * a check list for curve visibility and log axes, a table of curve sums, an editable range table
 * and a status bar with the value under the mouse. m_range holds the range shown. CheckListClick
 * refits its Y part and RangeEdited changes one bound; both then call SetAxisRange to apply it and
 * UpdateChart to sync log scales, visibility and the range cells.
 */
#include "app/results/TFMDISpectrumXRay.h"

#include "app/results/CChartView.h"
#include "forms/CGenFunctionForm.h"
#include "forms/NumberForm.h"
#include "xray/XRayLines.h"

#include <QChart>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Row numbers of m_checkList. The first three also index the curves of m_series and the chart's
// series, in the order they are added.
enum Item { ItemTotal, ItemBackground, ItemCharacteristic, ItemXLog, ItemYLog };

const char* const CurveNames[] = {"Total", "Background", "Characteristic"};
const char* const RangeKeys[] = {"X Min", "X Max", "Y Min", "Y Max"};

// The chart title of a node type: "X-Ray Spectrum" or "X-Ray Line Cu Ka1".
QString ChartTitle(int nodeType, const QString& symbol)
{
    // Node type 34 maps to the first entry of XRayLines; any other type gets the spectrum title.
    const int line = nodeType - 34;
    if (line < 0 || line >= static_cast<int>(XRayLines.size()))
        return QStringLiteral("X-Ray Spectrum");
    return QStringLiteral("X-Ray Line ") + symbol + QStringLiteral(" ")
           + QString::fromLatin1(XRayLines[static_cast<std::size_t>(line)].name);
}

// Makes a two-column table with read-only key cells and editable value cells; keys must hold at
// least rows entries.
QTableWidget* KeyValueList(int rows, const char* const* keys)
{
    auto* table = new QTableWidget(rows, 2);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int r = 0; r < rows; ++r) {
        auto* key = new QTableWidgetItem(QString::fromLatin1(keys[r]));
        key->setFlags(Qt::ItemIsEnabled);
        table->setItem(r, 0, key);
        table->setItem(r, 1, new QTableWidgetItem);
        table->setRowHeight(r, 18);
    }
    return table;
}

// What a linear axis can show of a range: a range of no width is widened.
SAxisRange Showable(double min, double max) { return max > min ? SAxisRange{min, max} : AutomaticRange({min, max}); }

}  // namespace

// Every pointer argument is dereferenced, so none may be null.
TFMDISpectrumXRay::TFMDISpectrumXRay(QWidget* parent, const SNodeData* node, const std::vector<double>* energies,
                                     const std::vector<double>* total, const std::vector<double>* background,
                                     const std::vector<double>* characteristic, const QString& caption,
                                     const QString& symbol)
    : CResultWindow(TagSpectrumXRay, ChartTitle(node->NodeType, symbol) + QStringLiteral(" ") + caption, node,
                    parent),
      m_series(ComputeSpectrumSeries(*energies, *total, *background, *characteristic))
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateChart(ChartTitle(node->NodeType, symbol)), 1);
    layout->addWidget(CreatePanel());
    layout->addWidget(CreateStatusBar());

    // The range is applied only after both Create calls. SetAxisRange reads m_chart and the
    // positive ranges, and UpdateChart reads the check list and the range table.
    m_range = InitialRange(m_series);
    SetAxisRange();
    UpdateChart();
    // Every click refits the Y range, also one that changes no tick.
    connect(m_checkList, &QListWidget::itemChanged, this, &TFMDISpectrumXRay::CheckListClick);
    // A click that toggles a box can run CheckListClick twice; each run computes the same range
    // from the check states.
    connect(m_checkList, &QListWidget::itemClicked, this, &TFMDISpectrumXRay::CheckListClick);
    connect(m_rangeList, &QTableWidget::cellChanged, this, &TFMDISpectrumXRay::RangeEdited);

    setWidget(body);
    resize(794, 780);
}

QWidget* TFMDISpectrumXRay::CreateChart(const QString& title)
{
    m_chart = new CChartView;
    m_chart->chart()->setTitle(title);
    m_chart->chart()->legend()->show();
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0)};
    for (int k = 0; k < 3; ++k) {
        const auto& curve = m_series.curves[static_cast<std::size_t>(k)];
        m_chart->AddSeries(QString::fromLatin1(CurveNames[k]), colours[k],
                           QList<QPointF>(curve.begin(), curve.end()));
        // The positive ranges cover all three curves, including the 0 points drawn for negative
        // values.
        for (const QPointF& p : curve) {
            m_positiveX.Include(p.x());
            m_positiveY.Include(p.y());
        }
    }
    m_chart->SetAxisTitles(QStringLiteral("E (eV)"), QStringLiteral("Intensity"));
    m_chart->SetLabelFormats(QStringLiteral("%.7g"), QStringLiteral("%.3E"));
    m_chart->SetPositiveRange(Qt::Horizontal, m_positiveX);
    m_chart->SetPositiveRange(Qt::Vertical, m_positiveY);
    m_chart->viewport()->setCursor(Qt::CrossCursor);
    m_chart->viewport()->setMouseTracking(true);
    // Mouse tracking makes the viewport report moves with no button pressed, and the filter passes
    // them to MouseMove.
    m_chart->viewport()->installEventFilter(this);
    return m_chart;
}

QWidget* TFMDISpectrumXRay::CreatePanel()
{
    auto* panel = new QWidget;
    panel->setFixedHeight(97);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    m_checkList = new QListWidget;
    m_checkList->setFixedWidth(130);
    for (const char* text : {"Total", "Background", "Characteristic", "X Axis Log", "Y Axis Log"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), m_checkList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The item has just been appended, so count is 1 to 3 for the curve items, which start
        // checked, and 4 or 5 for the log items, which start unchecked.
        item->setCheckState(m_checkList->count() <= 3 ? Qt::Checked : Qt::Unchecked);
    }
    panelLayout->addWidget(m_checkList);

    m_sumList = KeyValueList(3, CurveNames);
    m_sumList->setHorizontalHeaderLabels({QString(), QStringLiteral("Intensity")});
    // The sums are fixed at construction, so this table is read-only.
    m_sumList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sumList->setFixedWidth(250);
    for (int k = 0; k < 3; ++k)
        m_sumList->item(k, 1)->setText(ExponentForm(m_series.sums[static_cast<std::size_t>(k)], 5));
    panelLayout->addWidget(m_sumList);
    panelLayout->addStretch(1);

    m_rangeList = KeyValueList(4, RangeKeys);
    m_rangeList->horizontalHeader()->hide();
    m_rangeList->setFixedWidth(250);
    panelLayout->addWidget(m_rangeList);
    return panel;
}

QWidget* TFMDISpectrumXRay::CreateStatusBar()
{
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (QLabel*& label : m_panels) {
        label = new QLabel;
        label->setFixedWidth(150);
        status->addWidget(label);
    }
    return status;
}

bool TFMDISpectrumXRay::Checked(int item) const { return m_checkList->item(item)->checkState() == Qt::Checked; }

void TFMDISpectrumXRay::SetAxisRange()
{
    const SAxisRange x{m_range.minX, m_range.maxX};
    const SAxisRange y{m_range.minY, m_range.maxY};
    // When an axis is logarithmic it takes m_range through LogAxisRange with the positive extent;
    // when it is linear it goes through Showable.
    m_chart->SetAxisRange(Qt::Horizontal, m_chart->IsLogScale(Qt::Horizontal) ? LogAxisRange(x, m_positiveX)
                                                                              : Showable(x.m_min, x.m_max));
    m_chart->SetAxisRange(Qt::Vertical, m_chart->IsLogScale(Qt::Vertical) ? LogAxisRange(y, m_positiveY)
                                                                          : Showable(y.m_min, y.m_max));
}

void TFMDISpectrumXRay::UpdateChart()
{
    const bool xLog = Checked(ItemXLog);
    const bool yLog = Checked(ItemYLog);
    // Both axes are switched and the range re-applied only when a log state differs, so a
    // visibility change alone keeps the current axes.
    if (xLog != m_chart->IsLogScale(Qt::Horizontal) || yLog != m_chart->IsLogScale(Qt::Vertical)) {
        m_chart->SetLogScale(Qt::Horizontal, xLog);
        m_chart->SetLogScale(Qt::Vertical, yLog);
        SetAxisRange();  // a new axis starts automatic
    }
    for (int k = 0; k < 3; ++k)
        m_chart->Series(k)->setVisible(Checked(k));
    const double values[] = {m_range.minX, m_range.maxX, m_range.minY, m_range.maxY};
    // Blocking stops setText from raising cellChanged, which would run RangeEdited on the
    // formatted text.
    const QSignalBlocker block(m_rangeList);
    for (int r = 0; r < 4; ++r)
        m_rangeList->item(r, 1)->setText(ExponentForm(values[r], 5));
}

void TFMDISpectrumXRay::CheckListClick()
{
    // Only Y is refitted, to the extent of the reference curve; X keeps its value. With Total
    // unchecked and Characteristic checked, curve 2 sets Y.
    const SpectrumRange reference = CurveExtent(
        m_series.curves[static_cast<std::size_t>(ReferenceCurve(Checked(ItemTotal), Checked(ItemCharacteristic)))]);
    m_range.minY = reference.minY;
    m_range.maxY = reference.maxY;
    SetAxisRange();
    UpdateChart();
}

void TFMDISpectrumXRay::RangeEdited(int row, int column)
{
    // Only value cells count; key cells are not editable.
    if (column != 1)
        return;
    const QString message =
        ApplyRangeText(m_range, row, m_rangeList->item(row, 1)->text(), Checked(ItemXLog), Checked(ItemYLog));
    // When a value is rejected, m_range is unchanged and the cell keeps the typed text until
    // UpdateChart next rewrites it.
    if (!message.isEmpty()) {
        GenFunctionForm().ShowMessage(message, QCoreApplication::applicationName(), CMessageBox::Icon::None);
        return;
    }
    SetAxisRange();
    UpdateChart();
}

bool TFMDISpectrumXRay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart->viewport() && event->type() == QEvent::MouseMove)
        MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The event is never consumed here; it always goes on to the base filter.
    return CResultWindow::eventFilter(watched, event);
}

void TFMDISpectrumXRay::MouseMove(const QPoint& position)
{
    QChart* chart = m_chart->chart();
    // Maps the viewport position through the view's scene into chart coordinates, which plotArea
    // and mapToValue both use.
    const QPointF inChart = chart->mapFromScene(m_chart->mapToScene(position));
    // Outside the plot area the arrow cursor is shown and the status labels keep their last text.
    if (!chart->plotArea().contains(inChart)) {
        m_chart->viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    m_chart->viewport()->setCursor(Qt::CrossCursor);
    // Values are read against the axes of the Total series.
    const QPointF value = chart->mapToValue(inChart, m_chart->Series(0));
    m_panels[0]->setText(QStringLiteral("Energy: ") + FixedForm(value.x(), 3));
    m_panels[1]->setText(QStringLiteral("Intensity: ") + ExponentForm(value.y(), 5));
}
