#include "app/results/CTrajectoryPicture.h"
#include "electron/SResultInteractionVolume.h"

#include <QtTest>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

struct Point {
    int region;
    float x, y, z;
};

SResultTrajectory Trajectory(std::initializer_list<Point> points)
{
    SResultTrajectory t;
    for (const Point& p : points) {
        SResultTrajectoryArray a;
        a.m_indiceRegion = p.region;
        a.m_posX = p.x;
        a.m_posY = p.y;
        a.m_posZ = p.z;
        t.m_points.push_back(a);
    }
    t.m_nbCollision = static_cast<int>(t.m_points.size()) - 1;
    return t;
}

SResultInteractionVolume Volume(std::initializer_list<SResultTrajectory> trajectories, double angle = 0.0)
{
    SResultInteractionVolume v;
    v.m_trajectories = trajectories;
    v.m_nbTrajectory = static_cast<int>(v.m_trajectories.size());
    v.m_incidentAngle = angle;
    return v;
}

// The colour drawn at or right next to a pixel (a pen 2 pixels wide), or white.
QRgb ColourNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (image.valid(px, py) && image.pixel(px, py) != qRgb(255, 255, 255))
                return image.pixel(px, py) | 0xff000000u;
        }
    return qRgb(255, 255, 255);
}

// Count of pixels that are not white in a rectangle.
int Drawn(const QImage& image, const QRect& r)
{
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);

}  // namespace

class TrajectoryPictureTest : public QObject
{
    Q_OBJECT

private slots:
    // A backscattered trajectory (last point above the surface) is red, one
    // ending inside the specimen blue; at 2000 x 1000 nm a pixel is 1/0.512 nm
    // across and 1/1.024 nm down.
    void colourByEnding()
    {
        const SResultInteractionVolume v = Volume({
            Trajectory({{1, 0, 0, 0}, {1, 0, 0, -500}, {0, 0, 0, 0}}),
            Trajectory({{1, -500, 0, 0}, {1, -500, 0, -500}}),
        });
        CTrajectoryPicture picture(&v);
        picture.SetScale(2000, 1000, false);
        const QImage& bitmap = picture.Bitmap();
        QCOMPARE(bitmap.format(), QImage::Format_Indexed8);
        QCOMPARE(bitmap.colorCount(), 256);
        QCOMPARE(bitmap.size(), QSize(1024, 1024));
        QCOMPARE(ColourNear(bitmap, 512, 256), Red);
        QCOMPARE(ColourNear(bitmap, 256, 256), Blue);
        QCOMPARE(ColourNear(bitmap, 384, 256), White);
    }

    // P1 inside, P2 beyond the right edge, P3 inside: P1-P2 is skipped, P2-P3
    // drawn from the edge on.
    void clipping()
    {
        const SResultInteractionVolume v = Volume({
            Trajectory({{1, 0, 0, 0}, {1, 0, 0, -500}, {1, 1500, 0, -500}, {1, 0, 0, -700}}),
        });
        CTrajectoryPicture picture(&v);
        picture.SetScale(2000, 1000, false);
        const QImage& bitmap = picture.Bitmap();
        QCOMPARE(Drawn(bitmap, QRect(530, 505, 480, 6)), 0);  // row 512, P1 towards P2
        // P2 (1280, 512) to P3 (512, 716): rows 586 at column 1000, 614 at 896.
        QCOMPARE(ColourNear(bitmap, 1000, 586), Blue);
        QCOMPARE(ColourNear(bitmap, 896, 614), Blue);
        QCOMPARE(ColourNear(bitmap, 1020, 581), Blue);
    }

    void autoScale_data()
    {
        QTest::addColumn<int>("plane");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("z");
        QTest::addColumn<double>("range");
        // clang-format off
        QTest::newRow("X-Z, wide")     << 0 << 300.f << 0.f   << -512.3f << 600.0;
        QTest::newRow("X-Z, deep")     << 0 << 100.f << 0.f   << -900.f  << 900.0;
        QTest::newRow("Y-Z")           << 1 << 100.f << 400.f << -100.f  << 800.0;
        QTest::newRow("X-Y")           << 2 << 300.f << 100.f << -900.f  << 600.0;
        QTest::newRow("no trajectory") << 0 << 0.f   << 0.f   << 0.f     << 2000.0;
        // clang-format on
    }
    // A square picture gets square ranges that hold the trajectories of its
    // plane, with the surface at the top edge (X-Z, Y-Z) or 0 at the centre;
    // the first picture is X-Z with the same rule.
    void autoScale()
    {
        QFETCH(int, plane);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(float, z);
        QFETCH(double, range);
        const SResultInteractionVolume empty;
        const SResultInteractionVolume v = Volume({Trajectory({{1, 0, 0, 0}, {1, x, y, z}})});
        CTrajectoryPicture picture(x == 0.f ? &empty : &v);
        QCOMPARE(picture.Horizontal_nm(), picture.Vertical_nm());
        picture.SetPlane(static_cast<std::uint8_t>(plane));
        picture.SetScale(123, 45, false);
        picture.AutoScale();
        QCOMPARE(picture.Horizontal_nm(), range);
        QCOMPARE(picture.Vertical_nm(), range);
    }

    void laidOutAroundTheBeam_data()
    {
        QTest::addColumn<int>("plane");
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("centre");
        // clang-format off
        QTest::newRow("X-Z") << 0 << 600.0 << "X (nm) 2000";
        QTest::newRow("Y-Z") << 1 << 400.0 << "Y (nm) -500";
        QTest::newRow("X-Y") << 2 << 600.0 << "X (nm) 2000";
        // clang-format on
    }
    // A run point's beam at x = 2000 nm, y = -500 nm: the picture is laid out
    // around it as one at 0 is around 0 (the trajectory from the beam down
    // the middle, ranges from the distances to the beam), and the read-out
    // gives positions in the specimen.
    void laidOutAroundTheBeam()
    {
        QFETCH(int, plane);
        QFETCH(double, range);
        QFETCH(QString, centre);
        const SResultInteractionVolume v =
            Volume({Trajectory({{1, 2000, -500, 0}, {1, 2000, -500, -200}, {1, 2300, -300, -300}})});
        CTrajectoryPicture picture(&v, {}, QPointF(2000, -500));
        picture.SetPlane(static_cast<std::uint8_t>(plane));
        picture.AutoScale();
        QCOMPARE(picture.Horizontal_nm(), range);
        // The first step, straight down from the beam, on the middle column
        // (X-Y: the beam's point at the centre).
        const int row = plane == 2 ? 512 : static_cast<int>(100.0 * 1024 / range);
        QCOMPARE(ColourNear(picture.Bitmap(), 512, row), Blue);
        QCOMPARE(picture.MouseReadOut(256, 0, 512).horizontal, centre);
        if (plane == 2)
            QCOMPARE(picture.MouseReadOut(256, 256, 512).vertical, QString("Y (nm) -500"));
    }

    void scaleBar_data()
    {
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("barX");
        QTest::addColumn<int>("barZ");
        QTest::addColumn<QString>("label");
        // clang-format off
        QTest::newRow("square")             << 2000.0 << 2000.0 << 200.0 << 102 << 102 << "200 nm";
        QTest::newRow("twice as wide")      << 2226.6 << 1113.3 << 200.0 << 92  << 184 << "200 nm";
        QTest::newRow("five times as wide") << 3000.0 << 600.0  << 100.0 << 34  << 171 << "100 nm";
        QTest::newRow("below a nanometre")  << 1.5    << 1.5    << 0.2   << 137 << 137 << "0.2 nm";
        QTest::newRow("a centimetre")       << 1e7    << 1e7    << 2e6   << 205 << 205 << "2000000 nm";
        // clang-format on
    }
    // Both bars measure one round length, each on its own axis: what they
    // say in pixels of that axis, whatever the two dimensions.
    void scaleBar()
    {
        const SResultInteractionVolume empty;
        CTrajectoryPicture picture(&empty);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);
        picture.SetScale(horizontal, vertical, false);
        const CTrajectoryPicture::ScaleBar bar = picture.ComputeScaleBar(1024, 1024);
        QTEST(bar.length_nm, "length");
        QTEST(bar.horizontal_px, "barX");
        QTEST(bar.vertical_px, "barZ");
        QTEST(bar.horizontalLabel, "label");
        QTEST(bar.verticalLabel, "label");
        QVERIFY(std::abs(bar.horizontal_px - bar.length_nm * 1024 / horizontal) <= 0.5);
        QVERIFY(std::abs(bar.vertical_px - bar.length_nm * 1024 / vertical) <= 0.5);

        // Drawn on the shown copy only, ending where its length says.
        const QImage shown = picture.ShownPicture();
        QCOMPARE(shown.pixel(20 + bar.horizontal_px - 2, 1004), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(20 + bar.horizontal_px + 2, 1004), White);
        QCOMPARE(shown.pixel(20, 1004 - bar.vertical_px + 2), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(20, 1004 - bar.vertical_px - 3), White);
        QCOMPARE(picture.Bitmap().pixel(20 + bar.horizontal_px / 2, 1004), White);
        QVERIFY(Drawn(shown, QRect(20 + bar.horizontal_px + 20, 985, 60, 25)) > 0);  // its label
    }

    // The lock keeps both dimensions equal, the larger one, in every plane.
    void aspectLockAcrossPlanes()
    {
        const SResultInteractionVolume empty;
        QStringList planes;
        CTrajectoryPicture picture(&empty, [&](int panel, const QString& text) {
            if (panel == 1)
                planes << text;
        });
        QCOMPARE(planes, QStringList{"X-Z plane"});
        QCOMPARE(picture.Horizontal_nm(), 2000.0);
        QCOMPARE(picture.Vertical_nm(), 2000.0);
        picture.SetScale(3000, 500, true);
        QCOMPARE(picture.Vertical_nm(), 3000.0);
        picture.SetPlane(CTrajectoryPicture::PlaneXY);
        picture.SetScale(400, 900, true);
        QCOMPARE(picture.Horizontal_nm(), 900.0);
        picture.SetPlane(7);  // drawn as X-Z
        picture.UpdateDisplay();
        QCOMPARE(planes, (QStringList{"X-Z plane", "X-Z plane", "X-Y plane", "X-Z plane"}));

        // Unlocked, what is set stays; AutoScale keeps the lock as it is.
        picture.SetPlane(CTrajectoryPicture::PlaneXY);
        picture.SetScale(3000, 500, false);
        QCOMPARE(picture.Horizontal_nm(), 3000.0);
        QCOMPARE(picture.Vertical_nm(), 500.0);
        picture.AutoScale();
        QCOMPARE(picture.Horizontal_nm(), 2000.0);
        QCOMPARE(picture.Vertical_nm(), 2000.0);
        QVERIFY(!picture.KeepAspectRatio());
    }

    // Dimensions that are not above 0 or not finite leave the previous ones.
    void refusedDimensions()
    {
        const SResultInteractionVolume empty;
        CTrajectoryPicture picture(&empty);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        for (auto [h, v] : {std::pair{0.0, -5.0}, {nan, inf}, {-inf, 0.0}}) {
            picture.SetScale(h, v, false);
            QCOMPARE(picture.Horizontal_nm(), 2000.0);
            QCOMPARE(picture.Vertical_nm(), 2000.0);
        }
        picture.SetScale(800, nan, false);
        QCOMPARE(picture.Horizontal_nm(), 800.0);
        QCOMPARE(picture.Vertical_nm(), 2000.0);
    }

    void beamOffset_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("offset");
        QTest::newRow("0 rad") << 0.0 << 0;
        QTest::newRow("0.5 rad") << 0.5 << -27;
        QTest::newRow("1.5 rad") << 1.5 << 0;
        QTest::newRow("negative") << -0.5 << 0;
    }
    // The incident beam in X-Z runs along the top row from the offset column
    // to the entry point.
    void beamOffset()
    {
        QFETCH(double, angle);
        QFETCH(int, offset);
        const SResultInteractionVolume v = Volume({Trajectory({{1, 0, 0, 0}, {1, 0, 0, -10}})}, angle);
        CTrajectoryPicture picture(&v);
        picture.SetScale(2000, 1000, false);
        QCOMPARE(picture.BeamOffset(), offset);
        if (offset != 0) {
            QCOMPARE(picture.Bitmap().pixel(512 + offset + 3, 0), Blue);
            QCOMPARE(picture.Bitmap().pixel(512 + offset - 4, 0), qRgb(0, 0, 0));  // surface line only
        }
    }

    // A point that is not a number and one 1e30 nm away: the segments to them
    // are skipped, the one back from the far point comes in along its row, and
    // nothing else is drawn.
    void wildPoints()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const SResultInteractionVolume v = Volume({Trajectory({{1, 0, 0, 0},
                                                               {1, 0, 0, -100},
                                                               {1, nan, 0, -200},
                                                               {1, 0, 0, -300},
                                                               {1, 1e30f, 0, -500},
                                                               {1, 0, 0, -500}})});
        CTrajectoryPicture picture(&v);
        QCOMPARE(picture.ExtentX_nm(), double(1e30f));
        picture.SetScale(2000, 1000, false);
        const QImage& bitmap = picture.Bitmap();
        QCOMPARE(ColourNear(bitmap, 512, 50), Blue);           // first step
        QCOMPARE(Drawn(bitmap, QRect(505, 110, 15, 390)), 0);  // nothing to or from the lost points
        QCOMPARE(ColourNear(bitmap, 800, 512), Blue);          // back from far right
        QCOMPARE(Drawn(bitmap, QRect(2, 110, 500, 910)), 0);
        QCOMPARE(Drawn(bitmap, QRect(520, 110, 500, 395)), 0);
        QCOMPARE(Drawn(bitmap, QRect(520, 520, 500, 500)), 0);
        // Not-a-number first points are pinned to the picture, never wrapped.
        const SResultInteractionVolume lost = Volume({Trajectory({{1, nan, nan, nan}, {1, 0, 0, -100}})});
        CTrajectoryPicture second(&lost);
        QCOMPARE(second.Horizontal_nm(), 100.0);
    }

    void mouseReadOut()
    {
        const SResultInteractionVolume empty;
        CTrajectoryPicture picture(&empty);
        CTrajectoryPicture::ReadOut out = picture.MouseReadOut(256, 128, 512);
        QCOMPARE(out.horizontal, QString("X (nm) 0"));
        QCOMPARE(out.vertical, QString("Z (nm) 500"));
        out = picture.MouseReadOut(0, 1, 300);
        QCOMPARE(out.horizontal, QString("X (nm) -1000"));
        QCOMPARE(out.vertical, QString("Z (nm) 6.667"));
        picture.SetPlane(CTrajectoryPicture::PlaneXY);
        picture.UpdateDisplay();
        out = picture.MouseReadOut(512, 0, 512);
        QCOMPARE(out.horizontal, QString("X (nm) 1000"));
        QCOMPARE(out.vertical, QString("Y (nm) -1000"));
        out = picture.MouseReadOut(5, 5, 0);
        QCOMPARE(out.horizontal, QString("X (nm) "));
        QCOMPARE(out.vertical, QString("Y (nm) "));
    }
};

QTEST_MAIN(TrajectoryPictureTest)
#include "tst_TrajectoryPicture.moc"
