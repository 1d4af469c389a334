/*
 * A widget that paints a picture into the largest top-left square that fits and reports each mouse
 * move along with that square's side.
 */
#include "app/results/CTrajectoryImageView.h"

#include <QMouseEvent>
#include <QPainter>

CTrajectoryImageView::CTrajectoryImageView(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    // Tracking sends move events even with no button held, so the read-out follows the bare
    // cursor.
    setMouseTracking(true);
}

void CTrajectoryImageView::SetPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void CTrajectoryImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Smoothed, so that the lines one or two pixels wide survive the shrinking.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull())
        painter.drawImage(QRect(0, 0, Side(), Side()), m_picture);
}

void CTrajectoryImageView::mouseMoveEvent(QMouseEvent* event)
{
    // The side is sent along so the receiver can map the point without asking the widget.
    emit MouseMoved(event->position().toPoint(), Side());
    QWidget::mouseMoveEvent(event);
}
