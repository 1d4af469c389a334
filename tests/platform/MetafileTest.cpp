/*
 * Draws pictures into a CMetafile, encodes them as WMF and as EMF, and reads the bytes back with
 * the metafile walker. The tests count records of each kind, compare texts and bitmap pixels, and
 * check the object count in each header. They also check that long polylines are split and that
 * sizes and bitmaps the formats cannot hold are refused. Where a separate player is installed, it
 * converts each file to SVG. The last test checks what WriteBinaryFile reports when it fails.
 */
#include "platform/CMetafile.h"
#include "platform/EncodeEmf.h"
#include "platform/EncodeWmf.h"
#include "platform/WriteBinaryFile.h"

#include "support/MetafileWalker.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace metafile_walker;

// One format's encoder, walker and record codes, so that each test runs the same checks over both
// formats by looping over the table below.
struct Format {
    const char* name;
    std::function<std::vector<std::uint8_t>(const CMetafile&)> encode;
    std::function<SWalkedMetafile(const std::vector<std::uint8_t>&)> walk;
    // Record type codes of this format, passed to SWalkedMetafile::Count; the same drawing call
    // has a different code in each format.
    std::uint32_t pen, line, polyline, polygon, rectangle, text, bitmap;
    // Looked up on the shell's path; where it is missing, the player test skips this format
    // instead of failing.
    const char* reader;  // a separate player that converts the file to SVG
};

// clang-format off
const Format formats[] = {
    {"wmf", EncodeWmf, WalkWmf, WmfCreatePen, WmfLineTo, WmfPolyline, WmfPolygon, WmfRectangle,
     WmfTextOut, WmfStretchDib, "wmf2svg"},
    {"emf", EncodeEmf, WalkEmf, EmfCreatePen, EmfLineTo, EmfPolyline, EmfPolygon, EmfRectangle,
     EmfExtTextOutW, EmfStretchDiBits, "emf2svg-conv"},
};
// clang-format on

// A chart-like picture: a frame, axes, a dashed curve, a label and a small
// picture whose rows are not a multiple of four bytes.
CMetafile SampleChart()
{
    CMetafile m(640, 480);
    m.SetBrush(0xFFFFFF);
    m.Rectangle(0, 0, 640, 480);
    m.SetPen(0x000000, 1, CMetafile::EPenStyle::Solid);
    m.Line({60, 420}, {620, 420});
    m.Line({60, 20}, {60, 420});
    m.SetPen(0xFF0000, 2, CMetafile::EPenStyle::Dash);
    m.Polyline({{60, 400}, {200, 100}, {400, 300}, {620, 50}});
    m.SetPen(0x0000FF, 2, CMetafile::EPenStyle::Dot);
    m.SetBrush(0x00FF00);
    m.Polygon({{300, 300}, {340, 300}, {320, 260}});
    m.SetHollowBrush();
    m.Rectangle(10, 10, 30, 30);
    m.SetFont({14, 900, true, false, "Arial"});
    m.SetTextColour(0x202020);
    m.Text({70, 460}, "Energy (keV)");
    m.Text({10, 240}, "\xcf\x86(\xcf\x81z) \xc3\xa9");  // phi(rho z) e-acute
    SMetafileBitmap picture;
    picture.width = 3;
    picture.height = 2;
    picture.bitsPerPixel = 24;
    // Three bytes per pixel, listed row by row as red, green, blue: a row is 9 bytes, which a
    // device-independent bitmap pads to 12, so the encoders must add the padding.
    picture.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 10, 20, 30};
    m.Bitmap(500, 400, 30, 20, picture);
    return m;
}

bool HasProgram(const std::string& name)
{
    // command -v exits with 0 only when the shell finds the name; its output is thrown away. The
    // name goes into the shell line as it stands.
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Metafile, ChartRecordsWalkToTheEndInBothFormats)
{
    const CMetafile chart = SampleChart();
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const auto walked = f.walk(f.encode(chart));
        ASSERT_EQ(walked.error, "");
        EXPECT_EQ(walked.width, 640);
        EXPECT_EQ(walked.height, 480);
        // Two Line calls give two line records; the frame and the hollow square give the two
        // rectangles.
        EXPECT_EQ(walked.Count(f.line), 2);
        EXPECT_EQ(walked.Count(f.polyline), 1);
        EXPECT_EQ(walked.Count(f.polygon), 1);
        EXPECT_EQ(walked.Count(f.rectangle), 2);
        EXPECT_EQ(walked.Count(f.text), 2);
        EXPECT_EQ(walked.Count(f.bitmap), 1);
        // The default pen, which the first solid black pen repeats, and two more.
        EXPECT_EQ(walked.Count(f.pen), 3);
        ASSERT_EQ(walked.texts.size(), 2u);
        EXPECT_EQ(walked.texts[0], "Energy (keV)");
        ASSERT_EQ(walked.bitmaps.size(), 1u);
        // Pixel(x, y) gives 0xRRGGBB with row 0 as the first row given; the last pixel 10, 20, 30
        // becomes 0x0A141E.
        const auto& b = walked.bitmaps[0];
        EXPECT_EQ(b.width, 3);
        EXPECT_EQ(b.height, 2);
        EXPECT_EQ(b.destWidth, 30);
        EXPECT_EQ(b.destHeight, 20);
        // clang-format off
        const std::uint32_t expected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF},
                                              {0xFFFFFF, 0x000000, 0x0A141E}};
        // clang-format on
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b.Pixel(x, y), expected[y][x]) << x << "," << y;
    }
    // The enhanced metafile keeps every character; the older one Latin-1 only.
    EXPECT_EQ(WalkEmf(EncodeEmf(chart)).texts[1], "\xcf\x86(\xcf\x81z) \xc3\xa9");
    // Each Greek letter becomes one '?', while e-acute survives because it is in Latin-1.
    EXPECT_EQ(WalkWmf(EncodeWmf(chart)).texts[1], "?(?z) \xc3\xa9");
}

TEST(Metafile, PaletteBitmapOfAFullPictureKeepsItsColours)
{
    SMetafileBitmap picture;
    picture.width = 1024;
    picture.height = 1024;
    picture.bitsPerPixel = 8;
    // A 1024 by 1024 picture of palette indices, all white except one red pixel at column 7, row
    // 5, that is at index 5 * 1024 + 7 = 5127. Checking it next to its white neighbour and the far
    // corner shows any shift of rows or columns.
    picture.palette.assign(256, 0);
    picture.palette[1] = 0xFFFFFF;
    picture.palette[2] = 0xFF0000;
    picture.pixels.assign(1024 * 1024, 1);
    picture.pixels[5 * 1024 + 7] = 2;
    CMetafile m(1024, 1024);
    m.Bitmap(0, 0, 1024, 1024, picture);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const auto walked = f.walk(f.encode(m));
        ASSERT_EQ(walked.error, "");
        ASSERT_EQ(walked.bitmaps.size(), 1u);
        const auto& b = walked.bitmaps[0];
        EXPECT_EQ(b.bitsPerPixel, 8);
        EXPECT_EQ(b.palette.size(), 256u);
        EXPECT_EQ(b.Pixel(7, 5), 0xFF0000u);
        EXPECT_EQ(b.Pixel(8, 5), 0xFFFFFFu);
        EXPECT_EQ(b.Pixel(1023, 1023), 0xFFFFFFu);
    }
}

// Many changes of pen, brush and font reuse two slots of each kind.
TEST(Metafile, ObjectsAreReplacedNotHeaped)
{
    CMetafile m(100, 100);
    for (int i = 0; i < 50; ++i) {
        // Each of the 50 rounds changes pen, brush and font before a line, so every object is made
        // anew 50 times.
        m.SetPen(static_cast<std::uint32_t>(i), 1 + i % 3, CMetafile::EPenStyle::Solid);
        m.SetBrush(static_cast<std::uint32_t>(i));
        m.SetFont({10 + i, 0, false, i % 2 == 1, "Arial"});
        m.Line({0, i}, {99, i});
    }
    const auto wmf = EncodeWmf(m);
    ASSERT_EQ(WalkWmf(wmf).error, "");
    // Reads the 16-bit object count from the WMF header, which follows a 22-byte placeable header,
    // and from the EMF header at offset 56. The small bound shows old objects are deleted and
    // their slots reused.
    EXPECT_LE(U16(wmf, 22 + 10), 6);
    const auto emf = EncodeEmf(m);
    ASSERT_EQ(WalkEmf(emf).error, "");
    EXPECT_LE(U16(emf, 56), 7);
}

TEST(Metafile, LongPolylineIsSplitWithoutAGap)
{
    std::vector<CMetafile::SPoint> points;
    // 70000 points: x runs from 0 to 999 over and over, and y rises by one every 100 points.
    for (int i = 0; i < 70000; ++i)
        points.push_back({i % 1000, i / 100});
    CMetafile m(1000, 1000);
    m.Polyline(points);
    const auto walked = WalkWmf(EncodeWmf(m));
    ASSERT_EQ(walked.error, "");
    EXPECT_EQ(walked.Count(WmfPolyline), 3);  // 32767 + 32767 + the rest, joined end to start
    // An EMF polyline takes 32-bit counts, so all 70000 points fit in one record.
    EXPECT_EQ(WalkEmf(EncodeEmf(m)).Count(EmfPolyline), 1);
}

TEST(Metafile, RefusesWhatTheFormatsCannotHold)
{
    // Zero and negative sizes, and a width of 32768, one more than the largest signed 16-bit
    // value.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {32768, 10}, {-5, -5}})
        EXPECT_THROW(CMetafile(w, h), std::invalid_argument) << w << " x " << h;
    CMetafile m(10, 10);
    SMetafileBitmap wrong;
    wrong.width = 2;
    wrong.height = 2;
    wrong.pixels.assign(11, 0);  // 24 bits need 12
    EXPECT_THROW(m.Bitmap(0, 0, 2, 2, wrong), std::invalid_argument);
    wrong.bitsPerPixel = 8;
    // Four 8-bit pixels of index 3 with only two palette entries.
    wrong.pixels.assign(4, 3);
    wrong.palette = {0, 1};  // index 3 outside
    EXPECT_THROW(m.Bitmap(0, 0, 2, 2, wrong), std::invalid_argument);
    // Neither refused bitmap left a drawing step behind.
    EXPECT_TRUE(m.Steps().empty());
}

TEST(Metafile, SeparatePlayersAcceptTheFiles)
{
    TemporaryFolder folder("korvalis_metafile");
    const CMetafile chart = SampleChart();
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        if (!HasProgram(f.reader)) {
            std::cout << f.reader << " not installed; " << f.name << " not played\n";
            continue;
        }
        const std::string file = (folder.Path() / (std::string("chart.") + f.name)).string();
        const std::string svg = file + ".svg";
        WriteBinaryFile(file, f.encode(chart));
        // wmf2svg takes the output and then the input; emf2svg-conv takes -i and -o. Both paths
        // are single-quoted for the shell.
        const std::string command = std::string(f.reader)
                                    + (f.name == std::string("wmf") ? " -o '" + svg + "' '" + file + "'"
                                                                    : " -i '" + file + "' -o '" + svg + "'")
                                    + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(svg);
        std::stringstream content;
        content << in.rdbuf();
        // The player wrote an SVG root element, and the chart's label survived the conversion.
        EXPECT_NE(content.str().find("<svg"), std::string::npos);
        EXPECT_NE(content.str().find("Energy (keV)"), std::string::npos);
    }
}

TEST(WriteBinaryFile, NamesTheFileAndTheReason)
{
    TemporaryFolder folder("korvalis_binary");
    const std::string path = (folder.Path() / "a.bin").string();
    WriteBinaryFile(path, {1, 2, 3});
    EXPECT_EQ(metafile_walker::ReadFileBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    // The parent folder does not exist, so opening fails; the error's text must hold both the path
    // and the system's reason.
    const std::string missing = (folder.Path() / "no" / "a.bin").string();
    try {
        WriteBinaryFile(missing, {1});
        FAIL() << "no error";
    } catch (const CFileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
    }
    // Opening /dev/full succeeds but writing to it fails for want of space, so a 64 KiB write must
    // still throw. The check runs only where the device can be opened.
    if (std::ofstream("/dev/full")) {
        EXPECT_THROW(WriteBinaryFile("/dev/full", std::vector<std::uint8_t>(1 << 16, 0)), CFileWriteError);
    }
}

}  // namespace
