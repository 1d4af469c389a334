/*
 * Tests the export writers: tab-separated text of chart data and tables, a JPEG encoder checked
 * byte by byte against its markers and quantisation table, and a paint device that records drawing
 * steps. The metafile tests encode that recording both as WMF and as EMF and read each back with
 * the walker from the support code. Charts and images are painted on the device through QPainter,
 * and the painter is ended before the recording is read. Each encoded file is judged only by what
 * the walker reports: an error text, record counts, the texts and the bitmaps.
 */
#include "app/export/CMetafilePaintDevice.h"
#include "app/export/SaveDataText.h"
#include "app/export/WriteJpeg.h"
#include "platform/EncodeEmf.h"
#include "platform/EncodeWmf.h"
#include "platform/WriteBinaryFile.h"

#include "support/MetafileWalker.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QtTest>

#include <locale>

using namespace metafile_walker;

namespace {

// A decimal comma for the C++ streams, as a user's locale may give.
struct CommaPunct : std::numpunct<char> {
    // Only the decimal point is overridden, so the ChartDataText check can show whether numbers
    // follow the global locale.
    char do_decimal_point() const override { return ','; }
};

// The luminance table of the JPEG standard (Annex K) in natural order and the
// zigzag order tables are stored in.
// clang-format off
const int LuminanceTable[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const int ZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
// clang-format on

// The position just after the first marker `code`, or 0.
std::size_t Marker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code)
{
    // Starts after the two bytes that open every JPEG, which jpegOfAPicture checks, and walks
    // segment by segment; anything but 0xFF where a segment should start ends the search with 0.
    for (std::size_t i = 2; i + 1 < jpeg.size();) {
        if (jpeg[i] != 0xFF)
            return 0;
        if (jpeg[i + 1] == code)
            return i + 2;
        if (jpeg[i + 1] == 0xDA)  // scan data follow
            return 0;
        // The two bytes after the code give the segment length, which counts itself but not the
        // marker, so the next segment starts 2 + length further on; the position returned points
        // at that length field, which is why callers read their fields from offset 2 onwards.
        i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    }
    return 0;
}

// A chart as the result windows draw one: a red line, titled axes, and one
// point far outside the shown range.
QChartView* MakeChart()
{
    auto* series = new QLineSeries;
    series->setPen(QPen(Qt::red, 1));
    for (int i = 0; i <= 20; ++i)
        series->append(i, (i * 7) % 11);
    // Far above the y range of 0 to 12, so the line to it must be cut at the plot's edge;
    // chartOnTheMetafileDevice checks every recorded red point against the plot area.
    series->append(21, 5000);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->addSeries(series);
    auto* x = new QValueAxis;
    x->setTitleText("Energy (keV)");
    x->setRange(0, 21);
    auto* y = new QValueAxis;
    y->setTitleText("Counts");
    y->setRange(0, 12);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // The chart takes ownership of the series and axes, and the view takes the chart, so the
    // caller owns only the returned view.
    auto* view = new QChartView(chart);
    view->resize(640, 480);
    return view;
}

}  // namespace

class ExportFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void saveDataText_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("one series") << 1
            << "B\tT\t\n0\t1\t\n0.000123457\t-2.5\t\n1e+06\t0\t\n";
        // With s series, each y column is the first scaled by 10 to the power of its index, so the
        // second column reads 10, -25, 0 and the third 100, -250, 0.
        QTest::newRow("generated and emitted") << 2
            << "B\tT Gen\tT Emi\t\n0\t1\t10\t\n0.000123457\t-2.5\t-25\t\n1e+06\t0\t0\t\n";
        QTest::newRow("total, background, characteristic") << 3
            << "B\tT Total\tT Background\tT Characteristic\t\n0\t1\t10\t100\t\n"
               "0.000123457\t-2.5\t-25\t-250\t\n1e+06\t0\t0\t0\t\n";
        // clang-format on
    }

    // Three points give four lines, each field ending in a tab; numbers in
    // the six-digit general form with a point, also under a comma locale,
    // and a negative zero as 0.
    void saveDataText()
    {
        QFETCH(int, series);
        QFETCH(QString, expected);
        // The first x is a negative zero and must come out as 0; 0.000123456789 gives 0.000123457
        // and 1e6 gives 1e+06 in six-digit general form.
        SChartData data{"B", "T", {-0.0, 0.000123456789, 1.0e6}, {}};
        for (int s = 0; s < series; ++s) {
            const double f = std::pow(10.0, s);
            data.y.push_back({1.0 * f, -2.5 * f, -0.0 * f});
        }
        QCOMPARE(QString::fromStdString(ChartDataText(data)), expected);
        // Both the C++ global locale and Qt's default are switched, then restored before
        // comparing, so a failing comparison cannot leave later tests under a comma locale.
        const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const std::string underComma = ChartDataText(data);
        std::locale::global(previous);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(QString::fromStdString(underComma), expected);
    }

    void tableDataText()
    {
        const std::vector<std::vector<std::string>> rows = {{"Line", "Gen", "Emi"}, {"Cu Ka", "12", ""}};
        // Each cell, the empty one too, is followed by a tab, so the empty last field shows as two
        // tabs before the line end.
        QCOMPARE(QString::fromStdString(TableDataText(rows)), QString("Line\tGen\tEmi\t\nCu Ka\t12\t\t\n"));
    }

    // Baseline, three components, the quality-90 tables, and readable.
    void jpegOfAPicture()
    {
        const int w = 64, h = 48;
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rgb.insert(rgb.end(), {std::uint8_t(x * 4), std::uint8_t(y * 5), 200});
        const auto jpeg = EncodeJpeg(w, h, rgb, 90);
        QVERIFY(jpeg.size() > 4);
        QCOMPARE(int(jpeg[0]), 0xFF);
        QCOMPARE(int(jpeg[1]), 0xD8);
        const std::size_t sof = Marker(jpeg, 0xC0);
        QVERIFY2(sof != 0, "no baseline frame header");
        QCOMPARE(int(jpeg[sof + 2]), 8);  // precision
        // After the length field come the precision, then the height and width as two big-endian
        // bytes each, then the component count.
        QCOMPARE(jpeg[sof + 3] << 8 | jpeg[sof + 4], h);
        QCOMPARE(jpeg[sof + 5] << 8 | jpeg[sof + 6], w);
        QCOMPARE(int(jpeg[sof + 7]), 3);               // components
        QCOMPARE(Marker(jpeg, 0xC2), std::size_t(0));  // not progressive
        const std::size_t dqt = Marker(jpeg, 0xDB);
        QVERIFY(dqt != 0);
        QCOMPARE(int(jpeg[dqt + 2]), 0);  // 8-bit table 0
        for (int i = 0; i < 64; ++i) {
            // At quality 90 each entry is scaled to 20 percent with rounding and held within 1 to
            // 255; the first stored entry, 16, gives (16 * 20 + 50) / 100 = 3, and the last, 99,
            // gives 20. The bytes are compared in the zigzag order they are stored in.
            const int scaled = std::clamp((LuminanceTable[ZigZag[i]] * 20 + 50) / 100, 1, 255);
            QCOMPARE(int(jpeg[dqt + 3 + i]), scaled);
        }
        const QImage decoded = QImage::fromData(jpeg.data(), int(jpeg.size()), "JPG");
        QCOMPARE(decoded.size(), QSize(w, h));
        // Red rises by 4 per column and green by 5 per row, with blue at 200, so pixel (40, 20)
        // should decode near 160, 100, 200, checked with a tolerance of 8 for the lossy coding.
        const QColor c = decoded.pixelColor(40, 20);
        QVERIFY(std::abs(c.red() - 160) < 8 && std::abs(c.green() - 100) < 8 && std::abs(c.blue() - 200) < 8);

        // An RGB buffer sized for 48 rows does not match a height of 49, and writing into a folder
        // that does not exist must throw CFileWriteError.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EncodeJpeg(w, h + 1, rgb, 90));
        QVERIFY_THROWS_EXCEPTION(CFileWriteError, WriteJpeg("/nonexistent-folder/a.jpg", w, h, rgb));
    }

    // A chart rendered on the metafile device: its curve as a polyline cut to
    // the plot, its axis titles as texts, in both kinds of metafile.
    void chartOnTheMetafileDevice()
    {
        std::unique_ptr<QChartView> view(MakeChart());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The device takes the view's size, so both metafiles should report the width of 640 set
        // in MakeChart.
        CMetafilePaintDevice device(view->width(), view->height());
        {
            // The painter lives in its own block so that it has ended before the recording is
            // read.
            QPainter painter(&device);
            view->render(&painter);
        }
        const QRectF plot = view->chart()->plotArea();
        const struct {
            const char* name;
            std::vector<std::uint8_t> bytes;
            SWalkedMetafile (*walk)(const std::vector<std::uint8_t>&);
            std::uint32_t polyline, text;
        } files[] = {{"wmf", EncodeWmf(device.Metafile()), WalkWmf, WmfPolyline, WmfTextOut},
                     {"emf", EncodeEmf(device.Metafile()), WalkEmf, EmfPolyline, EmfExtTextOutW}};
        for (const auto& f : files) {
            const SWalkedMetafile m = f.walk(f.bytes);
            QVERIFY2(m.error.empty(), (std::string(f.name) + ": " + m.error).c_str());
            QCOMPARE(m.width, 640);
            QVERIFY2(m.Count(f.polyline) >= 1, f.name);
            QVERIFY2(m.Count(f.text) >= 10, f.name);
            const auto has = [&](const std::string& t) {
                return std::find(m.texts.begin(), m.texts.end(), t) != m.texts.end();
            };
            QVERIFY2(has("Energy (keV)") && has("Counts"), f.name);
        }
        // Every point of the red curve lies inside the plot area.
        bool redSeen = false;
        bool red = false;
        // A pen step sets whether the polylines that follow are drawn in visible red; only those
        // are checked, with one pixel of slack around the plot area.
        for (const auto& step : device.Metafile().Steps()) {
            if (auto* pen = std::get_if<CMetafile::SPen>(&step))
                red = pen->rgb == 0xFF0000 && pen->style != CMetafile::EPenStyle::None;
            if (auto* line = std::get_if<CMetafile::SPolyline>(&step); line && red) {
                redSeen = true;
                for (const auto& p : line->points)
                    QVERIFY2(plot.adjusted(-1, -1, 1, 1).contains(QPointF(p.x, p.y)),
                             qPrintable(QString("%1,%2").arg(p.x).arg(p.y)));
            }
        }
        QVERIFY(redSeen);
    }

    // Coordinates no picture holds, without a clip, still give sound files.
    void farAwayCoordinates()
    {
        CMetafilePaintDevice device(100, 100);
        {
            QPainter painter(&device);
            // Endpoints near the double limits, a rectangle far wider than the device and a NaN
            // point; the test asks only that both encodings still walk without error.
            painter.drawLine(QPointF(10, 10), QPointF(1e300, -1e300));
            painter.drawRect(QRectF(-1e12, 5, 2e12, 10));
            const QPointF far[] = {{0, 0}, {std::nan(""), 3}, {50, 1e20}};
            painter.drawPolyline(far, 3);
        }
        for (const auto& m : {WalkWmf(EncodeWmf(device.Metafile())), WalkEmf(EncodeEmf(device.Metafile()))})
            QVERIFY2(m.error.empty(), m.error.c_str());
    }

    void imageOnTheMetafileDevice()
    {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        image.setPixelColor(1, 2, Qt::blue);
        CMetafilePaintDevice device(100, 100);
        {
            QPainter painter(&device);
            painter.translate(10, 20);
            // The 4 by 3 image is stretched into a 40 by 30 rectangle after a shift of (10, 20);
            // the bitmap keeps its own pixels, so its pixel (1, 2) is the blue one set above.
            painter.drawImage(QRectF(0, 0, 40, 30), image);
        }
        const SWalkedMetafile m = WalkEmf(EncodeEmf(device.Metafile()));
        QVERIFY(m.error.empty());
        QCOMPARE(m.bitmaps.size(), std::size_t(1));
        QCOMPARE(m.bitmaps[0].destWidth, 40);
        QCOMPARE(m.bitmaps[0].Pixel(1, 2), 0x0000FFu);
        QCOMPARE(m.bitmaps[0].Pixel(0, 0), 0xFFFFFFu);  // transparency shows white
    }
};

QTEST_MAIN(ExportFilesTest)
#include "tst_ExportFiles.moc"
