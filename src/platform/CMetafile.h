#pragma once

#include "platform/SMetafileBitmap.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A picture as a list of drawing steps in whole pixels, (0, 0) at the top
// left, x to the right and y downwards, on a canvas of width × height pixels.
// The same list is written as a placeable Windows metafile (EncodeWmf) or as
// an enhanced metafile (EncodeEmf). Pen, brush, font and text colour hold
// until they are set again; before the first setting the pen is solid black
// of width 1, the brush solid white, the font Arial of 12 pixels and the text
// black. Texts are placed by the left end of their baseline. Setting what is
// already set adds nothing, and a line that starts where the line or polyline
// just drawn ends extends it into a polyline.
class CMetafile
{
public:
    struct SPoint {
        int x = 0;
        int y = 0;
        bool operator==(const SPoint&) const = default;
    };
    enum class EPenStyle { Solid, Dash, Dot, None };

    struct SPen {
        std::uint32_t rgb = 0;
        int width = 1;
        EPenStyle style = EPenStyle::Solid;
        bool operator==(const SPen&) const = default;
    };
    struct SBrush {
        std::uint32_t rgb = 0xFFFFFF;
        bool hollow = false;
        bool operator==(const SBrush&) const = default;
    };
    struct SFont {
        int height = 12;     // character height in pixels
        int escapement = 0;  // direction of the baseline, tenths of a degree anticlockwise
        bool bold = false;
        bool italic = false;
        std::string face = "Arial";
        bool operator==(const SFont&) const = default;
    };
    struct STextColour {
        std::uint32_t rgb = 0;
        bool operator==(const STextColour&) const = default;
    };
    struct SLine {
        SPoint from, to;
    };
    struct SPolyline {
        std::vector<SPoint> points;
    };
    struct SPolygon {
        std::vector<SPoint> points;
    };
    struct SRectangle {
        int left, top, right, bottom;
    };
    struct SText {
        SPoint at;
        std::string utf8;
        std::vector<int> advances;  // pixels per character (code point); may be empty
    };
    struct SBitmap {
        int x, y, width, height;  // destination; the picture is stretched to it
        SMetafileBitmap picture;
    };
    using Step =
        std::variant<SPen, SBrush, SFont, STextColour, SLine, SPolyline, SPolygon, SRectangle, SText, SBitmap>;

    // Width and height from 1 to 32767 pixels (the range of the Windows
    // metafile's coordinates); other sizes throw std::invalid_argument.
    CMetafile(int width, int height);

    void SetPen(std::uint32_t rgb, int width, EPenStyle style);
    void SetBrush(std::uint32_t rgb);
    void SetHollowBrush();
    void SetFont(const SFont& font);
    void SetTextColour(std::uint32_t rgb);

    void Line(SPoint from, SPoint to);
    // Fewer than two points draw nothing.
    void Polyline(std::vector<SPoint> points);
    // Closed and filled with the brush; fewer than three points draw nothing.
    void Polygon(std::vector<SPoint> points);
    // Outlined with the pen, filled with the brush; right and bottom exclusive.
    void Rectangle(int left, int top, int right, int bottom);
    void Text(SPoint at, std::string utf8, std::vector<int> advances = {});
    // Checks the picture at once (see DeviceIndependentBitmap).
    void Bitmap(int x, int y, int width, int height, SMetafileBitmap picture);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<Step>& Steps() const { return m_steps; }

private:
    template <typename T>
    void Set(T& current, const T& next);

    int m_width;
    int m_height;
    std::vector<Step> m_steps;
    SPen m_pen;
    SBrush m_brush;
    SFont m_font;
    STextColour m_textColour;
};

// The code points of a UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& utf8);
