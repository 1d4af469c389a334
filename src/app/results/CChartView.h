#pragma once

#include "app/results/ChartAxisRules.h"

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QAbstractAxis;
class QLineSeries;
class QRubberBand;

// The chart of a result window: line series over a bottom and a left axis,
// each linear or logarithmic, with rectangle zoom and its undo.
//
// Every series keeps the window's own points; the chart shows them as the
// axes allow: on a logarithmic axis a value at or below 0 is drawn far below
// the lowest positive value, so the line falls out of the plot there instead
// of joining the positive points on either side (and a chart series with one
// value at or below 0 would not be drawn at all on such an axis). Only the
// values above 0 count for the range of a logarithmic axis. The points
// themselves never change.
//
// Mouse: dragging a rectangle with the left button from left to right zooms
// into it; dragging from right to left, or a right click, undoes the zoom.
// After a zoom, an undo and a resize the label step and the minor ticks of
// both axes are set again (labels at least their own size apart).
//
// How a derived window uses it: make one, AddSeries for each curve (in the
// order the Graphic commands expect), SetAxisTitles, SetLabelFormats, give
// the positive ranges of the points with SetPositiveRange and call
// SetLogScale from the window's "X Axis Log" / "Y Axis Log" items.
class CChartView : public QChartView
{
    Q_OBJECT

public:
    explicit CChartView(QWidget* parent = nullptr);

    // Adds a line series holding points (in this order); returns its index.
    int AddSeries(const QString& name, const QColor& color, const QList<QPointF>& points);
    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    QLineSeries* Series(int index) const { return m_series.at(index).m_series; }
    // The window's points of a series, all of them.
    const QList<QPointF>& Points(int index) const { return m_series.at(index).m_points; }

    void SetAxisTitles(const QString& bottom, const QString& left);
    // printf-style label formats of the linear axes.
    void SetLabelFormats(const QString& bottom, const QString& left);
    // The positive range of the points along an axis: what a logarithmic
    // axis takes when the axis shows zero or less.
    void SetPositiveRange(Qt::Orientation orientation, const SPositiveRange& range);

    // Turns an axis logarithmic (keeping the range it shows when that starts
    // above 0, else taking the positive range) or linear with the automatic
    // range.
    void SetLogScale(Qt::Orientation orientation, bool logarithmic);
    bool IsLogScale(Qt::Orientation orientation) const;

    // Gives an axis a fixed range (what a window's own range cells ask for).
    void SetAxisRange(Qt::Orientation orientation, const SAxisRange& range);

    QAbstractAxis* Axis(Qt::Orientation orientation) const;
    SAxisRange AxisRange(Qt::Orientation orientation) const;

    // Zooms into a rectangle given in the view's pixels; its undo returns
    // both axes to what they showed before the first zoom.
    void ZoomInto(const QRect& rectangle);
    void UndoZoom();
    bool IsZoomed() const { return m_zoomed; }

    // Label step and minor ticks of both axes for the present plot size.
    void ApplyTicks();

signals:
    void Zoomed();
    void ZoomUndone();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SSeries {
        QLineSeries* m_series = nullptr;
        QList<QPointF> m_points;
    };
    struct SAxis {
        QAbstractAxis* m_axis = nullptr;
        bool m_log = false;
        QString m_title;
        QString m_format = QStringLiteral("%g");
        SPositiveRange m_positive;
        SAxisRange m_beforeZoom;
        bool m_logBeforeZoom = false;
    };

    SAxis& AxisState(Qt::Orientation orientation);
    const SAxis& AxisState(Qt::Orientation orientation) const;
    // A new axis of the kind the state asks for over range, attached to
    // every series.
    void ReplaceAxis(Qt::Orientation orientation, const SAxisRange& range);
    void SetRange(Qt::Orientation orientation, const SAxisRange& range);
    // Whether the point counts for the range: above 0 on a logarithmic axis.
    bool IsShown(const QPointF& point) const;
    // Fills every series with its points as the axes can show them.
    void ShowPoints();
    // Where a logarithmic axis draws a value at or below 0: twelve decades
    // below the lowest positive value of the points, or of the axis's range
    // when that is lower.
    double LogFloor(Qt::Orientation orientation) const;
    SAxisRange Automatic(Qt::Orientation orientation) const;

    std::vector<SSeries> m_series;
    SAxis m_bottom;
    SAxis m_left;
    bool m_zoomed = false;
    bool m_applyingTicks = false;
    QRubberBand* m_rubberBand = nullptr;
    QPoint m_origin;
    bool m_dragging = false;
};
