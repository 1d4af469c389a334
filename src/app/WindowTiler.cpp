/*
 * Cuts the MDI viewport into equal bands for the visible, non-minimised sub-windows and stacks the
 * minimised ones in rows up from the viewport's foot. TileRects is pure geometry; TileWindows
 * hands it the viewport and the window count, then gives each window its frame in creation order;
 * ArrangeIcons walks the same order on its own.
 */
#include "app/WindowTiler.h"

#include <QMdiArea>
#include <QMdiSubWindow>

std::vector<QRect> TileRects(const QRect& area, int count, Qt::Orientation orientation)
{
    std::vector<QRect> rects;
    // Qt::Horizontal cuts the height into bands; Qt::Vertical cuts the width.
    const bool stacked = orientation == Qt::Horizontal;
    const int length = stacked ? area.height() : area.width();
    for (int i = 0; i < count; ++i) {
        // Integer bounds make the bands fill the length exactly: length 10, count 3 gives bounds
        // 0, 3, 6, 10, so bands of 3, 3 and 4 pixels; count 0 gives no frames.
        const int from = length * i / count;
        const int to = length * (i + 1) / count;
        if (stacked)
            rects.emplace_back(area.left(), area.top() + from, area.width(), to - from);
        else
            rects.emplace_back(area.left() + from, area.top(), to - from, area.height());
    }
    return rects;
}

void TileWindows(QMdiArea& area, Qt::Orientation orientation)
{
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    }
    const std::vector<QRect> rects =
        TileRects(area.viewport()->rect(), static_cast<int>(windows.size()), orientation);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // A maximised window is restored first, so the frame set next becomes its normal frame.
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

void ArrangeIcons(QMdiArea& area)
{
    const QRect client = area.viewport()->rect();
    int x = client.left();
    // y starts one past the last row so that y minus a window's height sets its bottom edge on the
    // viewport's foot.
    int y = client.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || !window->isMinimized())
            continue;
        const QSize size = window->size();
        // A new row begins only when the current row already holds a window, so a window wider
        // than the viewport still goes at the left edge.
        if (x > client.left() && x + size.width() > client.right() + 1) {
            x = client.left();
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        window->move(x, y - size.height());
        x += size.width();
    }
}
