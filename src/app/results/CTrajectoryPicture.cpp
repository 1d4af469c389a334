/*
 * Renders the kept trajectories of one interaction-volume record as a 1024-pixel square picture in
 * a chosen plane. The constructor and every rescale share one path: extents from the beam, square
 * range, clear and frame the canvas, draw the segments, then quantize the RGB32 canvas into the
 * 8-bit palette bitmap. The scale bar and its labels are added only to an RGB32 copy, so the
 * bitmap itself never carries them. Helpers at the top hold the palette, colour matching and
 * clipping used by drawing and quantizing.
 */
#include "app/results/CTrajectoryPicture.h"

#include "electron/SResultInteractionVolume.h"
#include "forms/CGenFunctionForm.h"
#include "forms/NumberForm.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// 256 colours: the 6 x 6 x 6 cube of the levels 0, 51, ... 255, which holds
// every colour the picture draws, then 40 greys.
const QList<QRgb>& Palette()
{
    // Built once on first use and shared by every bitmap. With 216 cube colours, the greys i =
    // 0..39 run 8, 14, ... 242 to fill 256 entries.
    static const QList<QRgb> palette = [] {
        QList<QRgb> colours;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colours.append(qRgb(r * 51, g * 51, b * 51));
        for (int i = 0; colours.size() < 256; ++i)
            colours.append(qRgb(6 * i + 8, 6 * i + 8, 6 * i + 8));
        return colours;
    }();
    return palette;
}

// Squared RGB distance. The strict comparison makes a tie keep the lower index. The pure red (255,
// 0, 0) used for drawing lands exactly on entry 180 and blue on entry 5.
int NearestIndex(QRgb colour)
{
    const QList<QRgb>& palette = Palette();
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(colour) - qRed(palette[i]);
        const long dg = qGreen(colour) - qGreen(palette[i]);
        const long db = qBlue(colour) - qBlue(palette[i]);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Clamp that sends a value that is not a number to the lower bound.
double Clamp(double value, double low, double high)
{
    // Written as a negated comparison so that NaN fails it and goes to low.
    if (!(value >= low))
        return low;
    return std::min(value, high);
}

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Moves `from`, a finite point outside the rectangle, along the segment to
// `to`, a point inside, until it lies on the rectangle's edge. Works from the
// inside end so that a far point loses no precision near the picture.
QPointF EnterPoint(const QPointF& from, const QPointF& to, const QRectF& r)
{
    // s scales the vector from `to` toward `from`; s = 1 would be `from` itself. Example: left -2,
    // to.x 100, from.x -1000 gives dx -1100, s = 102/1100, x = -2. Since `to` is inside and `from`
    // is outside on a clipped axis, that difference is never zero.
    const double dx = from.x() - to.x();
    const double dy = from.y() - to.y();
    double s = 1.0;
    if (from.x() < r.left())
        s = std::min(s, (r.left() - to.x()) / dx);
    else if (from.x() > r.right())
        s = std::min(s, (r.right() - to.x()) / dx);
    if (from.y() < r.top())
        s = std::min(s, (r.top() - to.y()) / dy);
    else if (from.y() > r.bottom())
        s = std::min(s, (r.bottom() - to.y()) / dy);
    return QPointF(to.x() + s * dx, to.y() + s * dy);
}

QString PlaneName(std::uint8_t plane)
{
    switch (plane) {
    case CTrajectoryPicture::PlaneYZ: return QStringLiteral("Y-Z plane");
    case CTrajectoryPicture::PlaneXY: return QStringLiteral("X-Y plane");
    default: return QStringLiteral("X-Z plane");
    }
}

bool Positive(double dimension) { return std::isfinite(dimension) && dimension > 0.0; }

// The largest of 1, 2 and 5 times a power of ten that is not above limit (> 0).
double RoundLengthBelow(double limit)
{
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double m : {5.0, 2.0, 1.0})
        if (m * power <= limit)
            return m * power;
    return 0.5 * power;  // log10 rounded up to the next power
}

}  // namespace

CTrajectoryPicture::CTrajectoryPicture(const SResultInteractionVolume* trajectories, StatusSink status,
                                       QPointF beam_nm)
    : m_trajectories(trajectories),
      m_status(std::move(status)),
      m_beam_nm(beam_nm),
      m_canvas(BitmapSize, BitmapSize, QImage::Format_RGB32)
{
    // The extents must exist before SquareRange_nm reads them.
    ComputeExtent();
    m_horizontal_nm = m_vertical_nm = SquareRange_nm(PlaneXZ);
    // Also sets m_beamOffset, which Draw reads, so it must run first.
    InitDisplay();
    Draw(PlaneXZ);
    Status(1, PlaneName(PlaneXZ));
}

void CTrajectoryPicture::ComputeExtent()
{
    m_extentX_nm = m_extentY_nm = m_extentZ_nm = 0.0;
    if (!m_trajectories)
        return;
    // Keeps the largest finite distance from the reference. A NaN or infinite coordinate leaves
    // the extent unchanged.
    auto raise = [](double& extent, float value, double from) {
        const double v = std::fabs(static_cast<double>(value) - from);
        if (std::isfinite(v) && v > extent)
            extent = v;
    };
    const auto& list = m_trajectories->m_trajectories;
    // Trusts neither count. A negative m_nbTrajectory counts as 0, and the vector's size caps it.
    const std::size_t count =
        std::min(list.size(), static_cast<std::size_t>(std::max(0, m_trajectories->m_nbTrajectory)));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& points = list[i].m_points;
        // A trajectory holds m_nbCollision + 1 meaningful points, capped by the stored points.
        const std::size_t last =
            std::min(points.size(), static_cast<std::size_t>(std::max(0, list[i].m_nbCollision)) + 1);
        for (std::size_t j = 0; j < last; ++j) {
            raise(m_extentX_nm, points[j].m_posX, m_beam_nm.x());
            raise(m_extentY_nm, points[j].m_posY, m_beam_nm.y());
            // Depth is measured from the surface at z = 0, not from the beam.
            raise(m_extentZ_nm, points[j].m_posZ, 0.0);
        }
    }
}

void CTrajectoryPicture::Status(int panel, const QString& text) const
{
    if (m_status)
        m_status(panel, text);
}

void CTrajectoryPicture::InitDisplay()
{
    Status(0, QStringLiteral("Init Display"));
    const int W = m_bitmapWidth;
    const int H = m_bitmapHeight;
    const int M = m_topMargin;
    // Clearing here wipes the previous trajectories, so each redraw starts from a blank canvas.
    m_canvas.fill(Qt::white);
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    // The thick line marks the surface row just above the margin.
    p.drawLine(0, M - 1, W, M - 1);
    p.setPen(QPen(Qt::black, 1));
    const QPoint frame[] = {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}};
    p.drawPolyline(frame, 5);
    const double angle = m_trajectories ? m_trajectories->m_incidentAngle : 0.0;
    // Slants the drawn incoming beam for an incidence angle in (0, 1.5) radians. Example: 0.5 rad
    // gives tan 0.546 × 50 = 27.3, so the offset is -27 pixels. Other angles draw it vertical.
    m_beamOffset = (angle > 0.0 && angle < 1.5) ? -static_cast<int>(std::trunc(std::tan(angle) * 50.0)) : 0;
}

void CTrajectoryPicture::InitDisplayXY()
{
    Status(0, QStringLiteral("Init Display"));
    const int W = m_bitmapWidth;
    const int H = m_bitmapHeight;
    m_canvas.fill(Qt::white);
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    // The cross meets at pixel 512, which is where the beam position maps in X-Y.
    p.drawLine(W / 2, 0, W / 2, H);
    p.drawLine(0, H / 2, W, H / 2);
    p.setPen(QPen(Qt::black, 1));
    const QPoint frame[] = {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}};
    p.drawPolyline(frame, 5);
}

void CTrajectoryPicture::Draw(std::uint8_t plane)
{
    Status(0, QStringLiteral("Compute Display"));
    const bool xy = plane == PlaneXY;
    const double W = m_bitmapWidth;
    const double H = m_bitmapHeight;
    const double M = m_topMargin;
    // Integer halving: the beam sits at column 512 and, in X-Y, row 512.
    const double halfW = m_bitmapWidth / 2;
    const double halfH = m_bitmapHeight / 2;
    const double sx = W / m_horizontal_nm;
    // X-Z and Y-Z keep the top margin out of the vertical scale; X-Y uses the full height.
    const double sv = xy ? H / m_vertical_nm : (H - M) / m_vertical_nm;

    const double bx = m_beam_nm.x();
    const double by = m_beam_nm.y();
    auto map = [&](const auto& point) {
        const double h = plane == PlaneYZ ? point.m_posY - by : point.m_posX - bx;
        const double column = std::trunc(h * sx) + halfW;
        // Depth uses |z|, so points on either side of the surface plot downward from the top edge.
        const double row = xy ? std::trunc((point.m_posY - by) * sv) + halfH
                              : std::trunc(std::fabs(static_cast<double>(point.m_posZ)) * sv) + M;
        return QPointF(column, row);
    };
    auto inside = [&](const QPointF& p) {
        // Rows are never above M when not in X-Y, so only X-Y needs the upper bound checked.
        return Finite(p) && p.x() >= 0.0 && p.x() <= W && p.y() <= H && (!xy || p.y() >= 0.0);
    };
    // A little beyond the picture so that a clipped wide pen still reaches the edge.
    const QRectF clip(-2.0, -2.0, W + 4.0, H + 4.0);

    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With no record the loop below runs zero times.
    const auto& list = m_trajectories ? m_trajectories->m_trajectories : std::vector<SResultTrajectory>{};
    const std::size_t count =
        m_trajectories ? std::min(list.size(), static_cast<std::size_t>(std::max(0, m_trajectories->m_nbTrajectory)))
                       : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& points = list[i].m_points;
        if (points.empty())
            continue;
        const std::size_t n =
            std::min(points.size() - 1, static_cast<std::size_t>(std::max(0, list[i].m_nbCollision)));
        // The colour follows the region of the last drawn point: region 0 is red, any other is
        // blue.
        painter.setPen(QPen(points[n].m_indiceRegion == 0 ? Red : Blue, 2));

        const QPointF first = map(points[0]);
        // The first point is pulled into the picture so that the entry line always starts on the
        // canvas.
        QPointF pen(Clamp(first.x(), 0.0, W), Clamp(first.y(), xy ? 0.0 : M, H));
        if (plane == PlaneXZ)
            painter.drawLine(QPointF(pen.x() + m_beamOffset, 0.0), pen);
        else if (plane == PlaneYZ)
            painter.drawLine(QPointF(pen.x(), 0.0), pen);

        for (std::size_t j = 1; j <= n; ++j) {
            const QPointF next = map(points[j]);
            // A segment whose end is outside or not finite is skipped. The pen still moves, so the
            // next segment coming back in is clipped at the edge by EnterPoint instead of being
            // drawn from far away.
            if (inside(next) && Finite(pen))
                painter.drawLine(clip.contains(pen) ? pen : EnterPoint(pen, next, clip), next);
            pen = next;
        }
    }
    // The painter must release the canvas before ToBitmap reads its pixels.
    painter.end();
    ToBitmap();
    Status(0, QStringLiteral("Display"));
}

void CTrajectoryPicture::ToBitmap()
{
    // The indexed image and its colour table are created once and rewritten in place on later
    // draws.
    if (m_bitmap.isNull()) {
        m_bitmap = QImage(m_bitmapWidth, m_bitmapHeight, QImage::Format_Indexed8);
        m_bitmap.setColorTable(Palette());
    }
    // Memoizes the nearest palette entry per distinct colour. A drawing has few colours, so most
    // pixels skip the 256-entry search.
    std::unordered_map<QRgb, uchar> indices;
    for (int y = 0; y < m_bitmapHeight; ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y));
        uchar* target = m_bitmap.scanLine(y);
        for (int x = 0; x < m_bitmapWidth; ++x) {
            // Forces full alpha so the same colour always gives the same key.
            const QRgb colour = source[x] | 0xff000000u;
            auto found = indices.find(colour);
            if (found == indices.end())
                found = indices.emplace(colour, static_cast<uchar>(NearestIndex(colour))).first;
            target[x] = found->second;
        }
    }
}

double CTrajectoryPicture::SquareRange_nm(std::uint8_t plane) const
{
    double range = 0.0;
    // X-Y spans the extent on both sides of the beam in both directions.
    if (plane == PlaneXY)
        range = 2.0 * std::max(m_extentX_nm, m_extentY_nm);
    else
        range = std::max(2.0 * (plane == PlaneYZ ? m_extentY_nm : m_extentX_nm), m_extentZ_nm);
    // Falls back to 2000 nm when there is no record or every extent is 0.
    return Positive(range) ? range : 2000.0;
}

void CTrajectoryPicture::UpdateDisplay()
{
    if (m_keepAspectRatio)
        m_vertical_nm = m_horizontal_nm = std::max(m_vertical_nm, m_horizontal_nm);
    if (m_plane == PlaneXY) {
        InitDisplayXY();
        Draw(PlaneXY);
    } else {
        InitDisplay();
        // Any plane value other than 1 or 2 draws as X-Z.
        Draw(m_plane == PlaneYZ ? PlaneYZ : PlaneXZ);
    }
    // Panel 1 shows the stored value's name, and an unknown value reads as "X-Z plane".
    Status(1, PlaneName(m_plane));
}

void CTrajectoryPicture::AutoScale()
{
    m_horizontal_nm = m_vertical_nm = SquareRange_nm(m_plane);
    UpdateDisplay();
}

void CTrajectoryPicture::SetScale(double horizontal_nm, double vertical_nm, bool keepAspectRatio)
{
    if (Positive(horizontal_nm))
        m_horizontal_nm = horizontal_nm;
    if (Positive(vertical_nm))
        m_vertical_nm = vertical_nm;
    m_keepAspectRatio = keepAspectRatio;
    UpdateDisplay();
}

QImage CTrajectoryPicture::ShownPicture() const
{
    // Drawing on a converted copy keeps the bitmap free of scale bars, so repeated calls never
    // stack them.
    QImage picture = m_bitmap.convertToFormat(QImage::Format_RGB32);
    DrawScale(picture);
    return picture;
}

CTrajectoryPicture::ScaleBar CTrajectoryPicture::ComputeScaleBar(int w, int h) const
{
    ScaleBar bar;
    // Zero scales make it return an empty bar of length 0, and nothing is drawn beyond a
    // zero-length line.
    const double sx = Positive(m_horizontal_nm) ? w / m_horizontal_nm : 0.0;
    const double sz = Positive(m_vertical_nm) ? (h - m_topMargin) / m_vertical_nm : 0.0;
    if (!(sx > 0.0 && sz > 0.0))
        return bar;
    // One length for both bars, so that each measures it on its own axis;
    // the longer bar (the axis of more pixels per nm) is at most a fifth of
    // the picture.
    bar.length_nm = RoundLengthBelow(w / 5.0 / std::max(sx, sz));
    // Clamping keeps each bar inside the picture.
    bar.horizontal_px = static_cast<int>(Clamp(std::round(bar.length_nm * sx), 0.0, w));
    bar.vertical_px = static_cast<int>(Clamp(std::round(bar.length_nm * sz), 0.0, h));
    bar.horizontalLabel = bar.verticalLabel = QString::number(bar.length_nm, 'g', 12) + QStringLiteral(" nm");
    return bar;
}

void CTrajectoryPicture::DrawScale(QImage& picture) const
{
    Status(0, QStringLiteral("Compute Scale"));
    const int w = picture.width();
    const int h = picture.height();
    const ScaleBar bar = ComputeScaleBar(w, h);

    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    // Both bars start from the corner point 20 pixels in from the left and the bottom.
    p.drawLine(20, h - 20, 20 + bar.horizontal_px, h - 20);
    p.drawLine(20, h - 20, 20, h - 20 - bar.vertical_px);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(27);  // 20 points at 96 dots per inch
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    // TextDontClip lets a label run past its rectangle. The vertical label sits just above the top
    // of the vertical bar.
    p.drawText(QRect(40, h - bar.vertical_px - 60, w, h), flags, bar.verticalLabel);
    p.drawText(QRect(bar.horizontal_px + 40, h - 40, w, h), flags, bar.horizontalLabel);
    p.end();
    Status(0, QStringLiteral("Display"));
}

CTrajectoryPicture::ReadOut CTrajectoryPicture::MouseReadOut(int x, int y, int side) const
{
    ReadOut out;
    out.horizontal = m_plane == PlaneYZ ? QStringLiteral("Y (nm) ") : QStringLiteral("X (nm) ");
    out.vertical = m_plane == PlaneXY ? QStringLiteral("Y (nm) ") : QStringLiteral("Z (nm) ");
    // A zero or negative side leaves the prefixes without numbers instead of dividing by it.
    if (side <= 0)
        return out;
    const double horizontal =
        double(x - side / 2) * m_horizontal_nm / side + (m_plane == PlaneYZ ? m_beam_nm.y() : m_beam_nm.x());
    const double vertical = m_plane == PlaneXY ? double(y - side / 2) * m_vertical_nm / side + m_beam_nm.y()
                                               : double(y - m_topMargin) * m_vertical_nm / side;
    out.horizontal += GeneralForm(CGenFunctionForm::RoundDecimal(horizontal, 3));
    out.vertical += GeneralForm(CGenFunctionForm::RoundDecimal(vertical, 3));
    return out;
}
