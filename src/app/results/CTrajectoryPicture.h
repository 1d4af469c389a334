#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>

struct SResultInteractionVolume;

// The picture of the kept trajectories of one run point, projected on the X-Z,
// Y-Z or X-Y plane: drawn without antialiasing into a 1024 x 1024 RGB32 image
// and kept as an 8-bit image with a 256-entry palette (the bitmap). The copy
// shown on screen is the bitmap with the scale bar drawn on it.
//
// The picture is laid out around the run point's beam position (bx, by), as
// the electron distributions are: positions are taken from the beam, h = x -
// bx (y - by in Y-Z), so that the trajectories of every position of a scan
// stand in the middle of their picture and the ranges, the scale bar and the
// Manual Scale dimensions mean the same at every position. The mouse
// read-out gives the position in the specimen (the beam position added back).
//
// Mapping: horizontal pixel scale sx = 1024 / horizontal (nm), vertical
// sz = (1024 - top margin) / vertical (nm); with the aspect lock on both
// dimensions are equal, so that a nanometre is as long across as down. X-Z
// and Y-Z put a point (h, z) at column trunc(h sx) + 512 and row
// trunc(|z| sz) + margin, the surface being the top edge; X-Y puts (x - bx,
// y - by) at column trunc((x - bx) sx) + 512 and row trunc((y - by) sy) +
// 512. All of this stays in floating point until the segment is
// clipped to the picture, so huge or non-finite coordinates cannot wrap
// around: a segment leading to a point outside the picture (or to a point
// that is not finite) is not drawn, the segment coming back in from a finite
// point outside is drawn up to the edge.
//
// The dimensions are always finite and above 0: SetScale ignores a dimension
// of 0 or less or one that is not finite and keeps the previous one.
//
// The picture reads the record only while drawing; the record must outlive it.
class CTrajectoryPicture
{
public:
    static constexpr int BitmapSize = 1024;

    enum Plane : std::uint8_t { PlaneXZ = 0, PlaneYZ = 1, PlaneXY = 2 };

    // Receives the work status (panel 0: "Init Display", "Compute Display",
    // "Display", "Compute Scale") and the plane drawn (panel 1: "X-Z plane", ...).
    using StatusSink = std::function<void(int panel, const QString& text)>;

    // Computes the extents around the beam position (nm) and draws the first
    // picture, always in X-Z, with the aspect lock on and the dimensions of
    // AutoScale.
    CTrajectoryPicture(const SResultInteractionVolume* trajectories, StatusSink status = {},
                       QPointF beam_nm = QPointF());

    // Redraws in the current plane; a locked picture first sets both
    // dimensions to the larger one.
    void UpdateDisplay();

    // Both dimensions to the square range that holds the trajectories of the
    // current plane (2000 nm when the extents are 0): X-Z and Y-Z twice the
    // horizontal extent from the beam or the depth extent, whichever is
    // larger; X-Y twice the larger extent. Then redraws.
    void AutoScale();

    // Stores the dimensions (each only when finite and above 0) and the lock,
    // then redraws.
    void SetScale(double horizontal_nm, double vertical_nm, bool keepAspectRatio);

    // Plane to draw at the next UpdateDisplay; other values than 1 and 2 draw X-Z.
    void SetPlane(std::uint8_t plane) { m_plane = plane; }
    std::uint8_t GetPlane() const { return m_plane; }

    double Horizontal_nm() const { return m_horizontal_nm; }
    double Vertical_nm() const { return m_vertical_nm; }
    bool KeepAspectRatio() const { return m_keepAspectRatio; }
    // The largest distances from the beam across (X, Y) and the deepest z.
    double ExtentX_nm() const { return m_extentX_nm; }
    double ExtentY_nm() const { return m_extentY_nm; }
    double ExtentZ_nm() const { return m_extentZ_nm; }
    int BeamOffset() const { return m_beamOffset; }

    // Background and trajectories, 8 bits per pixel, 256 colours.
    const QImage& Bitmap() const { return m_bitmap; }

    // The bitmap as RGB32 with the scale bar and its labels.
    QImage ShownPicture() const;

    // Draws the scale bar on a picture of the bitmap's size: a horizontal and a
    // vertical bar from the bottom left corner, each as long as one length in
    // nm (1, 2 or 5 times a power of ten) on its own axis, each labelled with
    // it ("200 nm"). Equal dimensions give bars of equal length.
    void DrawScale(QImage& picture) const;

    // The bars of DrawScale on a picture of w x h pixels: the length they
    // measure, their lengths in pixels (rounded) and their labels.
    struct ScaleBar {
        double length_nm = 0.0;
        int horizontal_px = 0;
        int vertical_px = 0;
        QString horizontalLabel;
        QString verticalLabel;
    };
    ScaleBar ComputeScaleBar(int w, int h) const;

    // The mouse read-out over a picture shown as a square of side `side`
    // pixels at the top left of its control, mouse at (x, y) in the control:
    // the status texts of panels 2 and 3, "X (nm) -12.5" and "Z (nm) 300",
    // positions in the specimen.
    // Values are rounded to three decimals; a side of 0 leaves the prefixes alone.
    struct ReadOut {
        QString horizontal;
        QString vertical;
    };
    ReadOut MouseReadOut(int x, int y, int side) const;

private:
    void ComputeExtent();
    double SquareRange_nm(std::uint8_t plane) const;
    void InitDisplay();
    void InitDisplayXY();
    void Draw(std::uint8_t plane);
    void ToBitmap();
    void Status(int panel, const QString& text) const;

    const SResultInteractionVolume* m_trajectories;
    StatusSink m_status;
    QPointF m_beam_nm;
    int m_bitmapHeight = BitmapSize;
    int m_bitmapWidth = BitmapSize;
    int m_topMargin = 0;
    int m_beamOffset = 0;
    double m_extentX_nm = 0.0;
    double m_extentY_nm = 0.0;
    double m_extentZ_nm = 0.0;
    double m_vertical_nm = 2000.0;
    double m_horizontal_nm = 2000.0;
    bool m_keepAspectRatio = true;
    std::uint8_t m_plane = PlaneXZ;
    QImage m_canvas;  // RGB32 drawing surface
    QImage m_bitmap;  // 8-bit copy
};
