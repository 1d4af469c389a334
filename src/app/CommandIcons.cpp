/*
 * Draws each command's picture with QPainter on a 16 by 16 grid. There is one drawing function per
 * CommandGlyph value, kept in a table in the enum's order. CommandIcon renders the chosen one into
 * a transparent 16 and a 32 pixel pixmap, scaled from the same strokes. Shared helpers draw a
 * dog-eared page, ruled lines and a side view of a block, and several pictures are built on them.
 */
#include "app/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

namespace {

const QColor Ink(40, 40, 48);
const QColor Paper(250, 250, 244);
const QColor Beam(30, 100, 200);
const QColor Warm(210, 120, 30);
const QColor Go(40, 150, 60);
const QColor Halt(200, 50, 40);

// Coordinates ending in .5 put 1-unit strokes on pixel centres, so they stay sharp at 16 pixels.
// The corner is cut from (10.5, 1.5) to (13.5, 4.5), and the two lines after the path draw its
// fold.
void Page(QPainter& p)
{
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10.5, 1.5);
    path.lineTo(13.5, 4.5);
    path.lineTo(13.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    p.setBrush(Paper);
    p.setPen(QPen(Ink, 1));
    p.drawPath(path);
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

// Draws one line every second row, from row from to row to inclusive. Lines(p, 6, 12) gives four
// lines, at y 6.5, 8.5, 10.5 and 12.5.
void Lines(QPainter& p, int from, int to)
{
    p.setPen(QPen(Ink, 1));
    for (int y = from; y <= to; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
}

// A block of specimen seen from the side.
void Block(QPainter& p, const QColor& fill)
{
    // Fills only the lower part of the grid, y 8.5 to 14.5, and leaves the top for what is drawn
    // above the block.
    p.setPen(QPen(Ink, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(1.5, 8.5, 13, 6));
}

void DrawNew(QPainter& p)
{
    Page(p);
    p.setPen(QPen(Warm, 1.5));
    p.drawLine(QPointF(8.5, 7), QPointF(8.5, 12));
    p.drawLine(QPointF(6, 9.5), QPointF(11, 9.5));
}

void DrawOpen(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(230, 190, 90));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    QPolygonF lid;
    lid << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
    p.setBrush(QColor(250, 215, 120));
    p.drawPolygon(lid);
}

void DrawSave(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Beam);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void DrawOptionSimulation(QPainter& p)
{
    // The beam falling on the specimen.
    Block(p, QColor(190, 190, 200));
    p.setPen(QPen(Beam, 2));
    p.drawLine(QPointF(8, 1), QPointF(8, 8));
    p.setBrush(Beam);
    p.setPen(Qt::NoPen);
    // The spot is centred on the block's top edge (y 8.5), so its lower half lies on the block.
    p.drawEllipse(QPointF(8, 8.5), 2, 2);
}

void DrawOptionSpecimen(QPainter& p)
{
    Block(p, QColor(200, 160, 110));
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(170, 200, 230));
    p.drawRect(QRectF(1.5, 2.5, 13, 6));
}

void DrawOptionXRay(QPainter& p)
{
    p.setPen(QPen(Warm, 1.5));
    QPainterPath wave;
    wave.moveTo(1, 10);
    for (int i = 0; i < 4; ++i)
        wave.quadTo(2.5 + 3 * i, i % 2 == 0 ? 4 : 14, 4 + 3 * i, 8 - i);
    p.drawPath(wave);
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(12.5, 3.5, 3, 7));
}

void DrawOptionAdvanced(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(170, 170, 180));
    // Eight teeth, one every 45 degrees, each drawn upright above the centre and then turned into
    // place. save and restore keep the rotations from adding up from one tooth to the next.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(45 * i);
        p.drawRect(QRectF(-1.5, -7, 3, 3));
        p.restore();
    }
    // Drawn after the teeth, the disc of radius 4.5 covers their inner ends, which reach from 4 to
    // 7 units from the centre. The small paper-coloured disc then makes the hole.
    p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
}

void DrawOptionPhysicsModel(QPainter& p)
{
    p.setPen(QPen(Beam, 1));
    p.setBrush(Qt::NoBrush);
    // Three 7 by 2.5 ellipses, turned 0, 60 and 120 degrees about the centre.
    for (int angle : {0, 60, 120}) {
        p.save();
        p.translate(8, 8);
        p.rotate(angle);
        p.drawEllipse(QPointF(0, 0), 7, 2.5);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Halt);
    p.drawEllipse(QPointF(8, 8), 1.7, 1.7);
}

void DrawResultGeneral(QPainter& p)
{
    Page(p);
    Lines(p, 6, 12);
}

void DrawResultTrajectory(QPainter& p)
{
    Block(p, QColor(230, 230, 235));
    p.setPen(QPen(Beam, 1.2));
    QPolygonF path;
    path << QPointF(8, 0) << QPointF(8, 9) << QPointF(5, 11) << QPointF(9, 13) << QPointF(7, 14) << QPointF(12, 12)
         << QPointF(11, 8) << QPointF(14, 4);
    p.drawPolyline(path);
}

void DrawResultDistribution(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.setBrush(Beam);
    const int heights[] = {4, 8, 11, 7, 3};
    // Each bar is 2 wide, starts 2.4 after the one before and stands on the axis at y 14.5. The
    // third bar, of height 11, spans y 3.5 to 14.5, and the fifth starts at x 12.6.
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(3 + 2.4 * i, 14.5 - heights[i], 2, heights[i]));
}

void DrawResultSpecial(QPainter& p)
{
    QPolygonF star;
    // Ten points, 36 degrees apart, alternating between radius 7 and radius 3. The first is
    // straight up (-π/2), so the top tip is at (8, 1.5).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7 : 3;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
    }
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(240, 200, 60));
    p.drawPolygon(star);
}

void DrawRun(QPainter& p)
{
    QPolygonF play;
    play << QPointF(4, 2) << QPointF(14, 8) << QPointF(4, 14);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Go);
    p.drawPolygon(play);
}

void DrawPause(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Warm);
    p.drawRect(QRectF(3.5, 2.5, 3, 11));
    p.drawRect(QRectF(9.5, 2.5, 3, 11));
}

void DrawStop(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Halt);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
}

void DrawAutoScale(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 4.5, 7, 7));
    p.setPen(QPen(Beam, 1.5));
    // Each corner bracket has two 3-unit arms pointing inwards. For the corner (15, 1) the arms
    // run to (12, 1) and to (15, 4).
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, {15.0, 1.0}, {1.0, 15.0}, {15.0, 15.0}}) {
        p.drawLine(QPointF(x, y), QPointF(x + (x < 8 ? 3 : -3), y));
        p.drawLine(QPointF(x, y), QPointF(x, y + (y < 8 ? 3 : -3)));
    }
}

void DrawManualScale(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(240, 220, 150));
    p.drawRect(QRectF(0.5, 5.5, 15, 6));
    // Ticks every 2 units, from x 2 to x 14. Those at multiples of 4 reach down to y 9.5 and the
    // others to y 8.
    for (int x = 2; x < 15; x += 2)
        p.drawLine(QPointF(x + 0.5, 5.5), QPointF(x + 0.5, x % 4 == 0 ? 9.5 : 8));
}

// The pictures in the order of CommandGlyph.
using DrawGlyph = void (*)(QPainter&);
// Indexed by the CommandGlyph value, so an entry in the wrong place draws another command's
// picture. The static_assert below checks only the count.
constexpr DrawGlyph Glyphs[] = {
    &DrawNew,
    &DrawOpen,
    &DrawSave,
    &DrawOptionSimulation,
    &DrawOptionSpecimen,
    &DrawOptionXRay,
    &DrawOptionAdvanced,
    &DrawOptionPhysicsModel,
    &DrawResultGeneral,
    &DrawResultTrajectory,
    &DrawResultDistribution,
    &DrawResultSpecial,
    &DrawRun,
    &DrawPause,
    &DrawStop,
    &DrawAutoScale,
    &DrawManualScale,
};

static_assert(std::size(Glyphs) == static_cast<std::size_t>(CommandGlyph::ManualScale) + 1);

}  // namespace

QIcon CommandIcon(CommandGlyph glyph)
{
    QIcon icon;
    // Both sizes come from the same strokes. At 32 the painter scales by 2, so a 1-unit pen is 2
    // pixels wide. QIcon picks the closer pixmap for the size asked.
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        // The enum's value is the index into Glyphs, so glyph must be one of the listed values.
        Glyphs[static_cast<std::size_t>(glyph)](painter);
        // Painting ends before the icon takes the pixmap, so the pixmap is no longer being painted
        // on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
