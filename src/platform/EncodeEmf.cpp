/*
 * Builds an enhanced metafile in memory from a CMetafile's steps. CEmfRecords appends records to a
 * little-endian buffer, one at a time. Begin opens a record with its type and a zero size, and End
 * fills in that size and counts the record. EncodeEmf writes the header with its totals left at 0,
 * gives the object table the writers for pen, brush, font, select and delete records, and writes
 * the default state. It then translates each step, adds the end record and patches the header's
 * byte, record and handle counts.
 */
#include "platform/EncodeEmf.h"

#include "platform/CLittleEndianBuffer.h"
#include "platform/CMetafileObjectTable.h"
#include "platform/GdiValues.h"

#include <algorithm>

namespace {

// Record type codes of the enhanced metafile format, each written as the first 32-bit value of its
// record.
enum Type : std::uint32_t {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    EndOfFile = 14,
    SetBkMode = 18,
    SetTextAlign = 22,
    SetTextColor = 24,
    MoveToEx = 27,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Rectangle = 43,
    LineTo = 54,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
};

constexpr std::uint32_t CompatibleGraphicsMode = 1;
// The reference screen the header names: 1920 × 1080 pixels at 96 per inch.
constexpr int ReferenceWidth = 1920;
constexpr int ReferenceHeight = 1080;

// Hundredths of a millimetre of a length in pixels at 96 per inch.
std::int32_t Hundredths(int pixels) { return static_cast<std::int32_t>(pixels * 2540LL / 96); }

class CEmfRecords
{
public:
    void Begin(std::uint32_t type)
    {
        m_start = m_out.Size();
        m_out.U32(type);
        m_out.U32(0);
    }
    // Pads the record to a multiple of 4 bytes, then writes its full size, from the type to the
    // padding, into the slot Begin left; a record of two values is 8 + 8 = 16 bytes.
    void End()
    {
        m_out.PadTo(4);
        m_out.PatchU32(m_start + 4, static_cast<std::uint32_t>(m_out.Size() - m_start));
        ++m_records;
    }
    void Record(std::uint32_t type, std::initializer_list<std::int32_t> values)
    {
        Begin(type);
        for (std::int32_t v : values)
            m_out.I32(v);
        End();
    }
    void Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    {
        m_out.I32(left);
        m_out.I32(top);
        m_out.I32(right);
        m_out.I32(bottom);
    }
    // Offset from the current record's start, for the offsets that records store to their own
    // variable parts; it holds only while no other record has begun.
    std::size_t Here() const { return m_out.Size() - m_start; }
    CLittleEndianBuffer& Out() { return m_out; }
    std::uint32_t Records() const { return m_records; }

private:
    CLittleEndianBuffer m_out;
    std::size_t m_start = 0;
    // Every ended record counts here, the header and the end record included, for the header's
    // record count.
    std::uint32_t m_records = 0;
};

// Turns UTF-8 into UTF-16 units and appends one advance per unit to dx. The given advances are
// used only when there is one per code point. Otherwise each character gets 11/20 of fontHeight,
// rounded: height 20 gives (220 + 10) / 20 = 11.
std::vector<char16_t> Utf16(const std::string& utf8, const std::vector<int>& advances, int fontHeight,
                            std::vector<std::int32_t>& dx)
{
    const auto codePoints = DecodeUtf8(utf8);
    const bool given = advances.size() == codePoints.size();
    std::vector<char16_t> out;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        const int advance = given ? advances[i] : (fontHeight * 11 + 10) / 20;
        // A code point beyond 16 bits becomes a surrogate pair, U+1F600 giving 0xD83D 0xDE00; the
        // second unit gets advance 0, so the pair moves on once and dx keeps one entry per unit.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            dx.push_back(advance);
            dx.push_back(0);
        } else {
            out.push_back(static_cast<char16_t>(c));
            dx.push_back(advance);
        }
    }
    return out;
}

void Points(CEmfRecords& e, std::uint32_t type, const std::vector<CMetafile::SPoint>& points)
{
    // The record's bounds are the least and greatest x and y of the points, each searched on its
    // own.
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; });
    e.Begin(type);
    e.Rect(minX->x, minY->y, maxX->x, maxY->y);
    e.Out().U32(static_cast<std::uint32_t>(points.size()));
    for (const auto& p : points) {
        e.Out().I32(p.x);
        e.Out().I32(p.y);
    }
    e.End();
}

// The header, its byte, record and handle counts left 0 for Finish.
void WriteHeader(CEmfRecords& e, int width, int height)
{
    auto& out = e.Out();
    e.Begin(Header);
    // Bounds in pixels, inclusive, then the frame in hundredths of a millimetre: width 800 gives
    // 800 × 2540 / 96 = 21166, so a right edge of 21165.
    e.Rect(0, 0, width - 1, height - 1);
    e.Rect(0, 0, Hundredths(width) - 1, Hundredths(height) - 1);
    out.U32(0x464D4520);  // " EMF"
    out.U32(0x00010000);
    out.U32(0);  // bytes, records, handles: patched at the end
    out.U32(0);
    out.U16(0);
    out.U16(0);
    out.U32(0);  // no description
    out.U32(0);
    out.U32(0);  // no palette
    out.I32(ReferenceWidth);
    out.I32(ReferenceHeight);
    // The reference size in millimetres, 50800 / 100 = 508 for 1920 pixels, and below it in
    // micrometres, 508000.
    out.I32(Hundredths(ReferenceWidth) / 100);
    out.I32(Hundredths(ReferenceHeight) / 100);
    out.U32(0);  // no pixel format, no OpenGL
    out.U32(0);
    out.U32(0);
    out.I32(Hundredths(ReferenceWidth) * 10);
    out.I32(Hundredths(ReferenceHeight) * 10);
    e.End();
}

// Where the header's byte count lies; the record count and the handle count
// follow it.
constexpr std::size_t HeaderCountsAt = 48;

void WriteFont(CEmfRecords& e, int slot, const CMetafile::SFont& font)
{
    auto& out = e.Out();
    e.Begin(ExtCreateFontIndirectW);
    // The object's handle is slot + 1, as in every object record of this file.
    out.U32(slot + 1);
    // A negative height asks for the characters' own height rather than their cell's, as the
    // logical font structure reads it.
    out.I32(-font.height);
    out.I32(0);
    out.I32(font.escapement);
    out.I32(font.escapement);
    out.I32(font.bold ? 700 : 400);
    out.U8(font.italic ? 1 : 0);
    for (int i = 0; i < 7; ++i)  // underline, strike-out, charset, precisions, quality, pitch
        out.U8(0);
    std::vector<std::int32_t> unused;
    // The face name as UTF-16, padded or cut to 32 units with the last always 0, so a name longer
    // than 31 units is cut short and stays terminated.
    auto face = Utf16(font.face, {}, 0, unused);
    face.resize(32, 0);
    face[31] = 0;
    for (char16_t c : face)
        out.U16(c);
    e.End();
}

// Handle 0 is the metafile itself, so slot n is handle n + 1.
CMetafileObjectTable::SRecords ObjectRecords(CEmfRecords& e)
{
    // Writers handed to the object table: each create record carries the handle slot + 1, and
    // select and delete name that same handle.
    return {
        [&e](int slot, const CMetafile::SPen& pen) {
            e.Begin(CreatePen);
            e.Out().U32(slot + 1);
            e.Out().U32(GdiPenStyle(pen.style));
            e.Out().I32(pen.width);
            e.Out().I32(0);
            e.Out().U32(GdiColourRef(pen.rgb));
            e.End();
        },
        [&e](int slot, const CMetafile::SBrush& brush) {
            e.Begin(CreateBrushIndirect);
            e.Out().U32(slot + 1);
            e.Out().U32(brush.hollow ? 1 : 0);
            e.Out().U32(GdiColourRef(brush.rgb));
            e.Out().U32(0);
            e.End();
        },
        [&e](int slot, const CMetafile::SFont& font) { WriteFont(e, slot, font); },
        [&e](int slot) { e.Record(SelectObject, {slot + 1}); },
        [&e](int slot) { e.Record(DeleteObject, {slot + 1}); },
    };
}

void WriteText(CEmfRecords& e, const CMetafile::SText& text, int fontHeight)
{
    auto& out = e.Out();
    std::vector<std::int32_t> dx;
    const auto units = Utf16(text.utf8, text.advances, fontHeight, dx);
    e.Begin(ExtTextOutW);
    e.Rect(0, 0, -1, -1);  // bounds not computed
    out.U32(CompatibleGraphicsMode);
    out.F32(0.0F);
    out.F32(0.0F);
    out.I32(text.at.x);
    out.I32(text.at.y);
    out.U32(static_cast<std::uint32_t>(units.size()));
    // The string and advance offsets are unknown until the fixed part is written, so zeros go
    // first and are patched with Here(), counted from the record's start.
    const std::size_t offStringAt = out.Size();
    out.U32(0);
    out.U32(0);  // no options
    e.Rect(0, 0, -1, -1);
    const std::size_t offDxAt = out.Size();
    out.U32(0);
    out.PatchU32(offStringAt, static_cast<std::uint32_t>(e.Here()));
    for (char16_t c : units)
        out.U16(c);
    // Pads the string to 4 bytes so that the advances start aligned; an odd number of units adds 2
    // bytes.
    out.PadTo(4);
    out.PatchU32(offDxAt, static_cast<std::uint32_t>(e.Here()));
    for (std::int32_t d : dx)
        out.I32(d);
    e.End();
}

void WriteBitmap(CEmfRecords& e, const CMetafile::SBitmap& bitmap)
{
    auto& out = e.Out();
    std::uint32_t headerSize = 0;
    // DeviceIndependentBitmap gives the bitmap header and the pixels in one vector and sets
    // headerSize to the header's length.
    const auto dib = DeviceIndependentBitmap(bitmap.picture, headerSize);
    // 80 is 8 for type and size, 16 bounds, 16 destination and source origins, 8 source size, 16
    // offsets and sizes, 8 usage and raster operation, and 8 destination size; the bitmap header
    // starts there, and the pixels follow it.
    constexpr std::uint32_t fixedPart = 80;
    e.Begin(StretchDiBits);
    e.Rect(bitmap.x, bitmap.y, bitmap.x + bitmap.width - 1, bitmap.y + bitmap.height - 1);
    out.I32(bitmap.x);
    out.I32(bitmap.y);
    out.I32(0);
    out.I32(0);
    out.I32(bitmap.picture.width);
    out.I32(bitmap.picture.height);
    out.U32(fixedPart);
    out.U32(headerSize);
    out.U32(fixedPart + headerSize);
    out.U32(static_cast<std::uint32_t>(dib.size() - headerSize));
    out.U32(0);  // colours given as RGB values
    out.U32(GdiSourceCopy);
    out.I32(bitmap.width);
    out.I32(bitmap.height);
    out.Bytes(dib);
    e.End();
}

void WriteStep(CEmfRecords& e, CMetafileObjectTable& objects, const CMetafile::Step& step)
{
    // A step that the object table takes (it returns true) has its records written through the
    // writers from ObjectRecords.
    if (objects.SelectStep(step))
        return;
    if (auto* colour = std::get_if<CMetafile::STextColour>(&step)) {
        e.Record(SetTextColor, {static_cast<std::int32_t>(GdiColourRef(colour->rgb))});
    } else if (auto* line = std::get_if<CMetafile::SLine>(&step)) {
        e.Record(MoveToEx, {line->from.x, line->from.y});
        e.Record(LineTo, {line->to.x, line->to.y});
    } else if (auto* polyline = std::get_if<CMetafile::SPolyline>(&step)) {
        Points(e, Polyline, polyline->points);
    } else if (auto* polygon = std::get_if<CMetafile::SPolygon>(&step)) {
        Points(e, Polygon, polygon->points);
    } else if (auto* r = std::get_if<CMetafile::SRectangle>(&step)) {
        e.Begin(Rectangle);
        e.Rect(r->left, r->top, r->right, r->bottom);
        e.End();
    } else if (auto* text = std::get_if<CMetafile::SText>(&step)) {
        // A text without advances spaces its characters by the font.
        WriteText(e, *text, objects.SelectedFont().height);
    } else if (auto* bitmap = std::get_if<CMetafile::SBitmap>(&step)) {
        WriteBitmap(e, *bitmap);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeEmf(const CMetafile& metafile)
{
    CEmfRecords e;
    WriteHeader(e, metafile.Width(), metafile.Height());
    // The table is built after the header, so its object records follow it.
    CMetafileObjectTable objects(ObjectRecords(e));
    e.Record(SetBkMode, {GdiTransparentBackground});
    e.Record(SetTextAlign, {GdiBaselineAlignment});
    // A default pen, brush and font and black text are selected before any step is written.
    objects.Select(CMetafile::SPen{});
    objects.Select(CMetafile::SBrush{});
    objects.Select(CMetafile::SFont{});
    e.Record(SetTextColor, {0});
    for (const auto& step : metafile.Steps())
        WriteStep(e, objects, step);

    e.Begin(EndOfFile);
    e.Out().U32(0);
    e.Out().U32(16);
    e.Out().U32(20);
    e.End();

    auto& out = e.Out();
    // HeaderCountsAt is 48: 8 for type and size, 16 bounds, 16 frame, 4 signature and 4 version.
    // The byte count covers the whole file, and the record count includes the header and the end
    // record.
    out.PatchU32(HeaderCountsAt, static_cast<std::uint32_t>(out.Size()));
    out.PatchU32(HeaderCountsAt + 4, e.Records());
    // Handles are counted with the metafile's own handle 0, hence Count() + 1.
    out.PatchU16(HeaderCountsAt + 8, static_cast<std::uint16_t>(objects.Count() + 1));
    return out.Take();
}
