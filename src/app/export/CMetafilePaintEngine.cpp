/*
 * Translates QPainter calls into CMetafile records in device pixels. updateState keeps the current
 * pen, brush and transform; each shape call maps its points with that transform and asks
 * SelectBrush and SelectPen whether to fill and outline, each of which also selects the matching
 * object into the metafile. Fill and Outline then cut the device points to the painter's clip
 * rectangle and round them to whole pixels. Rectangles go through drawPath when rotated or when an
 * outline is only partly inside the clip. Text is kept or dropped whole by its anchor point, and
 * images by their bounding rectangle.
 */
#include "app/export/CMetafilePaintEngine.h"

#include <QFontMetricsF>
#include <QGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The colour as 0xRRGGBB: the alpha byte is masked off, so every colour written is opaque.
std::uint32_t Rgb(const QColor& colour) { return colour.rgb() & 0xFFFFFF; }

// A whole pixel; coordinates far outside any picture (or not finite) are
// held at a billion pixels, where the metafile writers clamp them further.
int Whole(double v)
{
    constexpr double Far = 1.0e9;
    return std::isnan(v) ? 0 : qRound(std::clamp(v, -Far, Far));
}

CMetafile::SPoint Pixel(const QPointF& p) { return {Whole(p.x()), Whole(p.y())}; }

// The linear scale of the transform, the square root of its area scale: scaling x by 2 and y by 8
// gives sqrt(16) = 4, and a rotation alone gives 1.
double Scale(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

// The part of the segment a-b inside the rectangle (Liang and Barsky), or
// nothing when none of it is.
std::optional<QLineF> ClipSegment(QPointF a, QPointF b, const QRectF& r)
{
    // Each edge bounds t along a + t(b − a): entering edges (p < 0) raise t0, leaving edges lower
    // t1. With r spanning x 0 to 10 and y −1 to 1, and a = (−5, 0), b = (5, 0), the left edge
    // gives t0 = 0.5 and the right gives t1 = min(1, 1.5) = 1, so the result runs from (0, 0) to
    // (5, 0).
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge lies wholly outside when q is negative; otherwise this
        // edge sets no bound.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(a + t0 * QPointF(dx, dy), a + t1 * QPointF(dx, dy));
}

// The polygon cut to the rectangle, edge by edge (Sutherland and Hodgman).
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& r)
{
    // Each pass keeps the part inside one edge and adds the crossing point wherever the boundary
    // is crossed. Previous wraps to the last corner, so the closing side is tested too. A polygon
    // wholly outside ends up empty, and the loop stops early.
    QPolygonF out = polygon;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0: return p.x() >= r.left();
            case 1: return p.x() <= r.right();
            case 2: return p.y() >= r.top();
            default: return p.y() <= r.bottom();
            }
        };
        auto cross = [&](const QPointF& a, const QPointF& b) {
            double t = 0.0;
            switch (edge) {
            // Only called when previous and current lie on different sides of the edge, so the
            // divisor is not zero.
            case 0: t = (r.left() - a.x()) / (b.x() - a.x()); break;
            case 1: t = (r.right() - a.x()) / (b.x() - a.x()); break;
            case 2: t = (r.top() - a.y()) / (b.y() - a.y()); break;
            default: t = (r.bottom() - a.y()) / (b.y() - a.y()); break;
            }
            return a + t * (b - a);
        };
        const QPolygonF in = out;
        out.clear();
        for (int i = 0; i < in.size(); ++i) {
            const QPointF& current = in[i];
            const QPointF& previous = in[(i + in.size() - 1) % in.size()];
            if (inside(current)) {
                if (!inside(previous))
                    out << cross(previous, current);
                out << current;
            } else if (inside(previous)) {
                out << cross(previous, current);
            }
        }
    }
    return out;
}

bool IsAxisAlignedRectangle(const QPolygonF& p)
{
    // Four corners, or five with the first repeated at the end, with each side horizontal or
    // vertical: (0,0), (4,0), (4,2), (0,2) qualifies, a diamond does not.
    QPolygonF q = p;
    if (q.size() == 5 && q.first() == q.last())
        q.removeLast();
    if (q.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = q[i];
        const QPointF& b = q[(i + 1) % 4];
        if (a.x() != b.x() && a.y() != b.y())
            return false;
    }
    return true;
}

}  // namespace

CMetafilePaintEngine::CMetafilePaintEngine(CMetafile& target)
    : QPaintEngine(QPaintEngine::AllFeatures), m_target(target)
{
}

bool CMetafilePaintEngine::begin(QPaintDevice*) { return true; }

bool CMetafilePaintEngine::end() { return true; }

void CMetafilePaintEngine::updateState(const QPaintEngineState& state)
{
    // Only the parts flagged as changed are copied; the clip is read from the painter at drawing
    // time instead.
    if (state.state() & DirtyPen)
        m_pen = state.pen();
    if (state.state() & DirtyBrush)
        m_brush = state.brush();
    if (state.state() & DirtyTransform)
        m_transform = state.transform();
}

std::optional<QRectF> CMetafilePaintEngine::ClipRect() const
{
    // The painter's clip bounding rectangle, mapped to device coordinates, so a non-rectangular
    // clip cuts to its bounding box. There is none when there is no painter or clipping is off.
    const QPainter* p = painter();
    if (p == nullptr || !p->hasClipping())
        return std::nullopt;
    return p->transform().mapRect(p->clipBoundingRect());
}

bool CMetafilePaintEngine::SelectPen()
{
    const QColor colour = m_pen.color();
    // An invisible pen still selects the metafile's null pen, so the records written next draw no
    // outline.
    if (m_pen.style() == Qt::NoPen || colour.alpha() == 0) {
        m_target.SetPen(0, 0, CMetafile::EPenStyle::None);
        return false;
    }
    // Cosmetic pens keep their pixel width, while others scale with the transform, with at least 1
    // pixel: a 0.3-wide pen under a 2× scale gives qRound(0.6) = 1.
    const double width = m_pen.isCosmetic() ? m_pen.widthF() : m_pen.widthF() * Scale(m_transform);
    // Solid and dotted lines keep their style; every other style, dash-dot included, becomes
    // dashed.
    CMetafile::EPenStyle style = CMetafile::EPenStyle::Dash;
    if (m_pen.style() == Qt::SolidLine)
        style = CMetafile::EPenStyle::Solid;
    else if (m_pen.style() == Qt::DotLine)
        style = CMetafile::EPenStyle::Dot;
    m_target.SetPen(Rgb(colour), std::max(1, qRound(width)), style);
    return true;
}

bool CMetafilePaintEngine::SelectBrush()
{
    QColor colour = m_brush.color();
    // A gradient brush fills with its first stop's colour.
    if (const QGradient* gradient = m_brush.gradient(); gradient != nullptr && !gradient->stops().isEmpty())
        colour = gradient->stops().first().second;
    if (m_brush.style() == Qt::NoBrush || colour.alpha() == 0) {
        m_target.SetHollowBrush();
        return false;
    }
    m_target.SetBrush(Rgb(colour));
    return true;
}

void CMetafilePaintEngine::Outline(const QPolygonF& points, bool closed)
{
    QPolygonF path = points;
    // A closed outline gets its first point again at the end, so the closing side is drawn; one
    // already closed is left as it is.
    if (closed && !path.isEmpty() && path.first() != path.last())
        path << path.first();
    const auto clip = ClipRect();
    std::vector<CMetafile::SPoint> run;
    auto flush = [&] {
        if (run.size() == 2)
            m_target.Line(run[0], run[1]);
        else
            m_target.Polyline(run);
        run.clear();
    };
    // Consecutive segments whose pixels join go into one run. A segment that is clipped away, or
    // that starts at a pixel other than the run's end, closes the run. A closed square (0,0),
    // (10,0), (10,10), (0,10) with no clip becomes one polyline of five points.
    for (int i = 0; i + 1 < path.size(); ++i) {
        QLineF segment(path[i], path[i + 1]);
        if (clip) {
            const auto inside = ClipSegment(path[i], path[i + 1], *clip);
            if (!inside) {
                flush();
                continue;
            }
            segment = *inside;
        }
        const CMetafile::SPoint from = Pixel(segment.p1());
        if (run.empty() || !(run.back() == from)) {
            flush();
            run.push_back(from);
        }
        run.push_back(Pixel(segment.p2()));
    }
    flush();
}

void CMetafilePaintEngine::Fill(const QPolygonF& points)
{
    const auto clip = ClipRect();
    // Clipping can leave fewer than three corners, which bound no area and are skipped.
    const QPolygonF polygon = clip ? ClipPolygon(points, *clip) : points;
    if (polygon.size() < 3)
        return;
    // The shape is filled without a border; any outline comes from a separate Outline call.
    m_target.SetPen(0, 0, CMetafile::EPenStyle::None);
    // Axis-aligned results become a rectangle record with the right and bottom moved out by one:
    // corners (2,3) and (12,8) give Rectangle(2, 3, 13, 9).
    if (IsAxisAlignedRectangle(polygon)) {
        const QRectF r = polygon.boundingRect();
        m_target.Rectangle(Whole(r.left()), Whole(r.top()), Whole(r.right()) + 1, Whole(r.bottom()) + 1);
        return;
    }
    std::vector<CMetafile::SPoint> corners;
    for (const QPointF& p : polygon)
        corners.push_back(Pixel(p));
    m_target.Polygon(corners);
}

void CMetafilePaintEngine::drawPath(const QPainterPath& path)
{
    // The fill comes first so the outline lies on top of it; both polygon lists come out already
    // mapped to device pixels.
    if (SelectBrush())
        for (const QPolygonF& polygon : path.toFillPolygons(m_transform))
            Fill(polygon);
    if (SelectPen())
        for (const QPolygonF& polygon : path.toSubpathPolygons(m_transform))
            Outline(polygon, false);
}

void CMetafilePaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    // In PolylineMode the points form an open line with no fill; in the other modes they are
    // filled and the outline is closed.
    const QPolygonF polygon = m_transform.map(QPolygonF(QList<QPointF>(points, points + count)));
    if (mode != PolylineMode && SelectBrush())
        Fill(polygon);
    if (SelectPen())
        Outline(polygon, mode != PolylineMode);
}

void CMetafilePaintEngine::drawLines(const QLineF* lines, int count)
{
    if (!SelectPen())
        return;
    for (int i = 0; i < count; ++i)
        Outline(QPolygonF({m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())}), false);
}

void CMetafilePaintEngine::drawRects(const QRectF* rects, int count)
{
    for (int i = 0; i < count; ++i) {
        // A rotated rectangle is no longer axis-aligned, so it is drawn as a path.
        if (m_transform.isRotating()) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
            continue;
        }
        QRectF r = m_transform.mapRect(rects[i].normalized());
        const bool filled = SelectBrush();
        const bool outlined = SelectPen();
        if (!filled && !outlined)
            continue;
        const auto clip = ClipRect();
        if (clip) {
            // Rectangles that miss the clip are skipped. A zero-width or zero-height one is let
            // through, because intersects reports no intersection for it.
            if (!r.intersects(*clip) && !(r.width() == 0 || r.height() == 0))
                continue;
            // A fill alone can be trimmed to the clip. An outline that is partly outside is
            // redrawn through drawPath, whose Outline clips each side.
            if (!outlined) {
                r = r.intersected(*clip);
            } else if (!clip->contains(r)) {
                // An outline cut by the clip keeps only its visible sides.
                QPainterPath path;
                path.addRect(rects[i]);
                drawPath(path);
                continue;
            }
        }
        m_target.Rectangle(Whole(r.left()), Whole(r.top()), Whole(r.right()) + 1, Whole(r.bottom()) + 1);
    }
}

void CMetafilePaintEngine::drawTextItem(const QPointF& p, const QTextItem& item)
{
    const QString text = item.text();
    // Text takes the pen's colour, so without a visible pen it is dropped.
    if (text.isEmpty() || m_pen.style() == Qt::NoPen || m_pen.color().alpha() == 0)
        return;
    const QPointF at = m_transform.map(p);
    // The clip is tested at the anchor point only.
    if (const auto clip = ClipRect(); clip && !clip->contains(at))
        return;
    const QFont font = item.font();
    const double scale = Scale(m_transform);
    // Points convert at 96 per inch, so 9 pt gives 12 pixels, before scaling by the transform.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    // The direction comes from the transform's first column; the record takes tenths of a degree,
    // negated and wrapped: a 90° rotation gives −900.
    const double angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / std::numbers::pi;
    const QFontMetricsF metrics(font, paintDevice());
    std::vector<int> advances;
    // One advance per code point, measured on this device and scaled like the font size.
    for (char32_t c : text.toUcs4())
        advances.push_back(qRound(metrics.horizontalAdvance(QString::fromUcs4(&c, 1)) * scale));
    m_target.SetFont({std::max(1, qRound(pixels * scale)), qRound(-angle * 10.0) % 3600,
                      font.weight() >= QFont::DemiBold, font.italic(), font.family().toStdString()});
    m_target.SetTextColour(Rgb(m_pen.color()));
    m_target.Text(Pixel(at), text.toStdString(), std::move(advances));
}

void CMetafilePaintEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr)
{
    // Pixmaps are converted to images and take the same path.
    drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
}

void CMetafilePaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                                     Qt::ImageConversionFlags)
{
    const QRectF target = m_transform.mapRect(r);
    // Only an image wholly outside the clip is skipped; one partly inside is written whole.
    if (const auto clip = ClipRect(); clip && !clip->intersects(target))
        return;
    // The source rectangle is widened to whole pixels; a null copy draws nothing.
    const QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull())
        return;
    // A metafile bitmap is opaque: transparent parts show white.
    QImage rgb(part.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter painter(&rgb);
        painter.drawImage(0, 0, part);
    }
    SMetafileBitmap picture;
    picture.width = rgb.width();
    picture.height = rgb.height();
    picture.bitsPerPixel = 24;
    // Rows are packed without padding, width × 3 bytes each in R, G, B order, top row first: a 10
    // × 2 part gives 60 bytes.
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        picture.pixels.insert(picture.pixels.end(), line, line + picture.width * 3);
    }
    m_target.Bitmap(Whole(target.left()), Whole(target.top()), Whole(target.width()), Whole(target.height()),
                    std::move(picture));
}
