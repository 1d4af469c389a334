/*
 * Implements the result-window chart. Each series keeps its original points, and a display copy
 * goes to Qt Charts. The view owns the bottom and left axes and swaps in a new QValueAxis or
 * QLogValueAxis when a scale changes. Every range change goes through SetRange, which for a linear
 * axis works out the label step from the plot size and the font. ApplyTicks runs SetRange again on
 * both axes with their present ranges after series, zoom, resize and plot-area changes;
 * m_applyingTicks stops the plotAreaChanged signal from re-entering it.
 */
#include "app/results/CChartView.h"

#include <QChart>
#include <QFontMetrics>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPen>
#include <QRubberBand>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

CChartView::CChartView(QWidget* parent) : QChartView(new QChart, parent)
{
    chart()->legend()->hide();
    chart()->setBackgroundBrush(Qt::white);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    // The initial linear axes with an empty range; AddSeries attaches every series to these.
    ReplaceAxis(Qt::Horizontal, {});
    ReplaceAxis(Qt::Vertical, {});
    // The plot takes its size once the chart is laid out, after a resize.
    connect(chart(), &QChart::plotAreaChanged, this, [this] {
        // Setting ranges inside ApplyTicks can change the plot area; the flag keeps that signal
        // from starting ApplyTicks again inside itself.
        if (!m_applyingTicks)
            ApplyTicks();
    });
}

int CChartView::AddSeries(const QString& name, const QColor& color, const QList<QPointF>& points)
{
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(QPen(color, 1));
    chart()->addSeries(series);
    series->attachAxis(m_bottom.m_axis);
    series->attachAxis(m_left.m_axis);
    // The original points are stored; ShowPoints fills the chart series from them for the present
    // axes.
    m_series.push_back({series, points});
    ShowPoints();
    // Each added series resets both axes to the automatic range over all series.
    SetRange(Qt::Horizontal, Automatic(Qt::Horizontal));
    SetRange(Qt::Vertical, Automatic(Qt::Vertical));
    ApplyTicks();
    return static_cast<int>(m_series.size()) - 1;
}

void CChartView::SetAxisTitles(const QString& bottom, const QString& left)
{
    m_bottom.m_title = bottom;
    m_left.m_title = left;
    m_bottom.m_axis->setTitleText(bottom);
    m_left.m_axis->setTitleText(left);
}

void CChartView::SetLabelFormats(const QString& bottom, const QString& left)
{
    m_bottom.m_format = bottom;
    m_left.m_format = left;
    // qobject_cast gives null for a logarithmic axis, which keeps "%g"; the stored format takes
    // effect once ReplaceAxis makes the axis linear again.
    if (auto* axis = qobject_cast<QValueAxis*>(m_bottom.m_axis))
        axis->setLabelFormat(bottom);
    if (auto* axis = qobject_cast<QValueAxis*>(m_left.m_axis))
        axis->setLabelFormat(left);
}

void CChartView::SetPositiveRange(Qt::Orientation orientation, const SPositiveRange& range)
{
    AxisState(orientation).m_positive = range;
}

void CChartView::SetLogScale(Qt::Orientation orientation, bool logarithmic)
{
    SAxis& state = AxisState(orientation);
    if (state.m_log == logarithmic)
        return;
    // Read before m_log changes, because LogAxisRange starts from the range the axis showed before
    // the switch.
    const SAxisRange shown = AxisRange(orientation);
    state.m_log = logarithmic;
    // A logarithmic axis must never meet a value at or below 0: the points
    // go before it comes and come back after it went.
    if (logarithmic) {
        ShowPoints();
        ReplaceAxis(orientation, LogAxisRange(shown, state.m_positive));
    } else {
        ReplaceAxis(orientation, Automatic(orientation));
        ShowPoints();
    }
    // The other axis may now show fewer points: a linear one follows them.
    const Qt::Orientation other = orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    // A zoomed view keeps the other axis's range, and so does a logarithmic other axis.
    if (!AxisState(other).m_log && !m_zoomed)
        SetRange(other, Automatic(other));
    ApplyTicks();
}

bool CChartView::IsLogScale(Qt::Orientation orientation) const { return AxisState(orientation).m_log; }

void CChartView::SetAxisRange(Qt::Orientation orientation, const SAxisRange& range)
{
    SetRange(orientation, range);
    ApplyTicks();
}

QAbstractAxis* CChartView::Axis(Qt::Orientation orientation) const { return AxisState(orientation).m_axis; }

SAxisRange CChartView::AxisRange(Qt::Orientation orientation) const
{
    const QAbstractAxis* axis = AxisState(orientation).m_axis;
    if (const auto* log = qobject_cast<const QLogValueAxis*>(axis))
        return {log->min(), log->max()};
    const auto* value = qobject_cast<const QValueAxis*>(axis);
    return {value->min(), value->max()};
}

void CChartView::ZoomInto(const QRect& rectangle)
{
    // A drag under 2 pixels in either direction counts as a click and is ignored.
    if (m_series.empty() || rectangle.width() < 2 || rectangle.height() < 2)
        return;
    // View pixels go to scene coordinates, then to chart coordinates, and are then clipped to the
    // plot rectangle.
    const QRectF inChart = chart()->mapFromScene(mapToScene(rectangle)).boundingRect();
    const QRectF area = inChart.intersected(chart()->plotArea());
    if (area.isEmpty())
        return;
    const QPointF a = chart()->mapToValue(area.bottomLeft(), m_series.front().m_series);
    const QPointF b = chart()->mapToValue(area.topRight(), m_series.front().m_series);
    // Only the first of several zooms saves the ranges, so an undo returns to the unzoomed view.
    if (!m_zoomed) {
        for (SAxis* state : {&m_bottom, &m_left}) {
            state->m_beforeZoom = AxisRange(state == &m_bottom ? Qt::Horizontal : Qt::Vertical);
            state->m_logBeforeZoom = state->m_log;
        }
    }
    m_zoomed = true;
    SetRange(Qt::Horizontal, {std::min(a.x(), b.x()), std::max(a.x(), b.x())});
    SetRange(Qt::Vertical, {std::min(a.y(), b.y()), std::max(a.y(), b.y())});
    ApplyTicks();
    emit Zoomed();
}

void CChartView::UndoZoom()
{
    if (m_zoomed) {
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            const SAxis& state = AxisState(orientation);
            // If the scale was switched while zoomed, the saved range belongs to the other kind of
            // axis. A new range is taken instead: the positive range on a log axis, the automatic
            // range on a linear one.
            if (state.m_log == state.m_logBeforeZoom)
                SetRange(orientation, state.m_beforeZoom);
            else if (state.m_log)
                SetRange(orientation, LogAxisRange({0.0, 0.0}, state.m_positive));
            else
                SetRange(orientation, Automatic(orientation));
        }
        m_zoomed = false;
    }
    // Runs and emits ZoomUndone even when nothing was zoomed.
    ApplyTicks();
    emit ZoomUndone();
}

void CChartView::ApplyTicks()
{
    m_applyingTicks = true;
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
        SetRange(orientation, AxisRange(orientation));
    m_applyingTicks = false;
}

void CChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_origin = event->position().toPoint();
        m_dragging = true;
        m_rubberBand->setGeometry(QRect(m_origin, QSize()));
        m_rubberBand->show();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void CChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_rubberBand->setGeometry(QRect(m_origin, event->position().toPoint()).normalized());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void CChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        m_rubberBand->hide();
        const QPoint end = event->position().toPoint();
        // Only the direction counts. Example: a press at x 300 and a release at x 120 undo the
        // zoom whatever the height.
        if (end.x() < m_origin.x())
            UndoZoom();
        else
            ZoomInto(QRect(m_origin, end).normalized());
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        UndoZoom();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void CChartView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so the plot area has its new size before the step is worked out
    // from it.
    QChartView::resizeEvent(event);
    ApplyTicks();
}

CChartView::SAxis& CChartView::AxisState(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? m_bottom : m_left;
}

const CChartView::SAxis& CChartView::AxisState(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_bottom : m_left;
}

void CChartView::ReplaceAxis(Qt::Orientation orientation, const SAxisRange& range)
{
    SAxis& state = AxisState(orientation);
    QAbstractAxis* axis = nullptr;
    if (state.m_log) {
        auto* log = new QLogValueAxis;
        log->setBase(10.0);
        log->setLabelFormat(QStringLiteral("%g"));
        axis = log;
    } else {
        auto* value = new QValueAxis;
        value->setLabelFormat(state.m_format);
        axis = value;
    }
    axis->setTitleText(state.m_title);
    // The range before the axis meets the chart: a logarithmic one must never
    // span 0.
    axis->setRange(range.m_min, range.m_max);
    // state.m_axis is null only on the constructor's first calls. Otherwise the old axis is
    // detached from every series and removed before it is deleted.
    if (state.m_axis != nullptr) {
        for (const SSeries& s : m_series)
            s.m_series->detachAxis(state.m_axis);
        chart()->removeAxis(state.m_axis);
        delete state.m_axis;
    }
    chart()->addAxis(axis, orientation == Qt::Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    for (const SSeries& s : m_series)
        s.m_series->attachAxis(axis);
    state.m_axis = axis;
}

void CChartView::SetRange(Qt::Orientation orientation, const SAxisRange& range)
{
    const SAxis& state = AxisState(orientation);
    // A log axis takes the range as given and keeps its "%g" labels; only its minor tick count is
    // set.
    if (auto* log = qobject_cast<QLogValueAxis*>(state.m_axis)) {
        log->setRange(range.m_min, range.m_max);
        log->setMinorTickCount(MinorTickCount(true));
        return;
    }
    // Labels at a step that suits the new range and the plot's size. The
    // axis counts its ticks over the old range while the step changes, and
    // over the new one with the old step: both would be far too many, so
    // the step is set while the axis shows a fixed few.
    auto* axis = qobject_cast<QValueAxis*>(state.m_axis);
    const QRectF plot = chart()->plotArea();
    const double length = orientation == Qt::Horizontal ? plot.width() : plot.height();
    // Before the chart is laid out the plot area has no size, so 400 pixels is taken as the axis
    // length.
    const double axisLength = length > 0 ? length : 400.0;
    const QFontMetrics metrics(axis->labelsFont());
    double step = LabelStep(range, axisLength, metrics.height());
    if (orientation == Qt::Horizontal) {
        // Labels below the chart take their width: measured on the labels
        // of a first step, at both ends.
        const QByteArray format = state.m_format.toLatin1();
        double width = 0.0;
        // Example: for a range of 0.3 to 9.7 and a first step of 2, the labels at 0 and 10 are
        // measured.
        for (const double end : {std::floor(range.m_min / step) * step, std::ceil(range.m_max / step) * step})
            width = std::max<double>(width, metrics.horizontalAdvance(QString::asprintf(format.constData(), end)));
        step = LabelStep(range, axisLength, width);
    }
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(range.m_min, range.m_max);
    // Anchor 0 puts the ticks on multiples of the step, like the rounded ends measured above.
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setMinorTickCount(MinorTickCount(false));
}

void CChartView::ShowPoints()
{
    const double floorX = m_bottom.m_log ? LogFloor(Qt::Horizontal) : 0.0;
    const double floorY = m_left.m_log ? LogFloor(Qt::Vertical) : 0.0;
    for (SSeries& s : m_series) {
        QList<QPointF> shown;
        shown.reserve(s.m_points.size());
        for (QPointF p : s.m_points) {
            // !(x > 0) also catches NaN, which goes to the floor as well.
            if (m_bottom.m_log && !(p.x() > 0.0))
                p.setX(floorX);
            if (m_left.m_log && !(p.y() > 0.0))
                p.setY(floorY);
            shown.append(p);
        }
        s.m_series->replace(shown);
    }
}

double CChartView::LogFloor(Qt::Orientation orientation) const
{
    SPositiveRange positive;
    for (const SSeries& s : m_series) {
        for (const QPointF& p : s.m_points)
            positive.Include(orientation == Qt::Horizontal ? p.x() : p.y());
    }
    double lowest = positive.IsEmpty() ? positive.m_max : positive.m_min;
    const double axisMin = AxisRange(orientation).m_min;
    if (axisMin > 0.0)
        lowest = std::min(lowest, axisMin);
    // Example: a lowest positive value of 0.5 gives a floor of 5e-13.
    return lowest * 1e-12;
}

bool CChartView::IsShown(const QPointF& point) const
{
    return (!m_bottom.m_log || point.x() > 0.0) && (!m_left.m_log || point.y() > 0.0);
}

SAxisRange CChartView::Automatic(Qt::Orientation orientation) const
{
    std::vector<double> values;
    for (const SSeries& s : m_series) {
        for (const QPointF& p : s.m_points) {
            if (IsShown(p))
                values.push_back(orientation == Qt::Horizontal ? p.x() : p.y());
        }
    }
    if (AxisState(orientation).m_log) {
        SPositiveRange positive;
        for (double v : values)
            positive.Include(v);
        // With no shown value above 0, the range given to SetPositiveRange is used.
        return LogAxisRange({0.0, 0.0}, positive.IsEmpty() ? AxisState(orientation).m_positive : positive);
    }
    return AutomaticRange(values);
}
