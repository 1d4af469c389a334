/*
 * Draws a label's text cut to the cell's own width, while text() keeps the whole text. paintEvent
 * draws the frame through QFrame, bypassing QLabel's drawing of the whole text, then draws
 * ShownText.
 */
#include "app/CStatusCell.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

CStatusCell::CStatusCell(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setIndent(2);
    setTextFormat(Qt::PlainText);
}

QString CStatusCell::ShownText() const
{
    // Clamped at zero, so a cell narrower than its indent draws no text.
    const int width = contentsRect().width() - indent();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width));
}

void CStatusCell::paintEvent(QPaintEvent* event)
{
    // The frame as a label draws it, then the text, cut to the cell.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(indent(), 0, 0, 0);
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}
