#pragma once

#include <QImage>
#include <QWidget>

// Shows a square picture stretched to the largest square that fits the
// control, at its top left corner, under a cross-hair cursor, and reports
// where the mouse moves together with the side of that square.
class CTrajectoryImageView : public QWidget
{
    Q_OBJECT

public:
    explicit CTrajectoryImageView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    // Side of the square the picture is drawn in, in pixels.
    int Side() const { return std::min(width(), height()); }

signals:
    void MouseMoved(const QPoint& position, int side);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};
