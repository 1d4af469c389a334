#pragma once

#include <QRect>
#include <Qt>

#include <vector>

class QMdiArea;

// The frames of count windows tiled over area: Qt::Horizontal stacks them
// one above the other, each as wide as the area; Qt::Vertical sets them side
// by side, each as high as the area. The area is shared out to the pixel.
std::vector<QRect> TileRects(const QRect& area, int count, Qt::Orientation orientation);

// Tiles the result windows that are not minimised, in the order they were
// opened; minimised ones stay where they are.
void TileWindows(QMdiArea& area, Qt::Orientation orientation);

// Lines the minimised result windows up along the foot of the frame, left
// to right, a row higher each time a row is full.
void ArrangeIcons(QMdiArea& area);
