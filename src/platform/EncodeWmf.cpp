/*
 * Builds a placeable Windows metafile from a CMetafile's steps. CWmfRecords starts with zeroed
 * placeable and standard headers. Each record opens with a zero size and its function code, and
 * End patches the size in 16-bit words and keeps the largest. EncodeWmf writes the window and the
 * default state, lets the object table write object records through ObjectRecords and translates
 * each step. Finish adds the end record and fills in the bounds, checksum, size, object count and
 * largest record, and every coordinate passes through Clamp16.
 */
#include "platform/EncodeWmf.h"

#include "platform/CLittleEndianBuffer.h"
#include "platform/CMetafileObjectTable.h"
#include "platform/GdiValues.h"

#include <algorithm>
#include <limits>

namespace {

// Function codes of the Windows metafile format, each written after its record's 32-bit size.
enum Function : std::uint16_t {
    EndOfFile = 0x0000,
    SetBkMode = 0x0102,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DeleteObject = 0x01F0,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Rectangle = 0x041B,
    TextOut = 0x0521,
    StretchDib = 0x0F43,
};

// The most a signed 16-bit count holds; it caps the points per record and the bytes of a text.
constexpr std::size_t MaxPoints = 32767;

// Clamps to the int16 range: 40000 gives 32767, and -40000 gives -32768.
std::int16_t Clamp16(int v)
{
    return static_cast<std::int16_t>(
        std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

class CWmfRecords
{
public:
    CWmfRecords() { m_out.Bytes(PlaceholderHeaders()); }

    void Begin(std::uint16_t function)
    {
        m_start = m_out.Size();
        m_out.U32(0);
        m_out.U16(function);
    }
    // Pads to an even byte count and stores the size in words, the 6 bytes of size and function
    // included: MoveTo with two words is 6 + 4 = 10 bytes, 5 words.
    void End()
    {
        m_out.PadTo(2);
        const auto words = static_cast<std::uint32_t>((m_out.Size() - m_start) / 2);
        m_out.PatchU32(m_start, words);
        m_maxRecord = std::max(m_maxRecord, words);
    }
    void Record(std::uint16_t function, std::initializer_list<std::int16_t> words)
    {
        Begin(function);
        for (std::int16_t w : words)
            m_out.I16(w);
        End();
    }
    CLittleEndianBuffer& Out() { return m_out; }

    std::vector<std::uint8_t> Finish(int width, int height, int objects)
    {
        // The end record goes first, so that it counts in the file size and the largest record.
        Record(EndOfFile, {});
        constexpr std::size_t placeable = 22;
        // Placeable header: key, handle, bounds, units per inch, reserved.
        m_out.PatchU16(14, 96);
        // Right and bottom bounds at offsets 10 and 12; left and top stay 0.
        m_out.PatchU16(10, static_cast<std::uint16_t>(width));
        m_out.PatchU16(12, static_cast<std::uint16_t>(height));
        std::uint16_t checksum = 0;
        // The checksum is the XOR of the placeable header's first 10 words, bytes 0 to 19, so
        // every field before it must already be patched.
        for (std::size_t i = 0; i < 20; i += 2)
            checksum ^= static_cast<std::uint16_t>(m_out.Bytes()[i] | (m_out.Bytes()[i + 1] << 8));
        m_out.PatchU16(20, checksum);
        // The standard header starts at 22: its size in words at 28 counts everything but the
        // placeable header, the object count sits at 32 and the largest record at 34.
        m_out.PatchU32(placeable + 6, static_cast<std::uint32_t>((m_out.Size() - placeable) / 2));
        m_out.PatchU16(placeable + 10, static_cast<std::uint16_t>(objects));
        m_out.PatchU32(placeable + 12, m_maxRecord);
        return m_out.Take();
    }

private:
    // 22 placeable bytes and then the 18-byte standard header, so the first record lies at offset
    // 40.
    static std::vector<std::uint8_t> PlaceholderHeaders()
    {
        CLittleEndianBuffer b;
        b.U32(0x9AC6CDD7);
        b.U16(0);
        for (int i = 0; i < 4; ++i)
            b.I16(0);
        b.U16(0);
        b.U32(0);
        b.U16(0);
        // Standard header: memory metafile, 9 words, version 3.0.
        b.U16(1);
        b.U16(9);
        b.U16(0x0300);
        b.U32(0);
        b.U16(0);
        b.U32(0);
        b.U16(0);
        return b.Take();
    }

    CLittleEndianBuffer m_out;
    std::size_t m_start = 0;
    // The largest record so far, in words, for the standard header.
    std::uint32_t m_maxRecord = 0;
};

// A code point below 256 is its own Latin-1 byte, so U+00E9 gives 0xE9; any other becomes '?'.
std::vector<std::uint8_t> Latin1(const std::string& utf8)
{
    std::vector<std::uint8_t> out;
    for (char32_t c : DecodeUtf8(utf8))
        out.push_back(c < 0x100 ? static_cast<std::uint8_t>(c) : '?');
    return out;
}

// Writes points[first] to points[first + count - 1] as one record with a 16-bit count and clamped
// x, y pairs; the callers keep count within MaxPoints.
void Points(CWmfRecords& w, std::uint16_t function, const std::vector<CMetafile::SPoint>& points, std::size_t first,
            std::size_t count)
{
    w.Begin(function);
    w.Out().I16(static_cast<std::int16_t>(count));
    for (std::size_t i = first; i < first + count; ++i) {
        w.Out().I16(Clamp16(points[i].x));
        w.Out().I16(Clamp16(points[i].y));
    }
    w.End();
}

void WriteFont(CWmfRecords& w, const CMetafile::SFont& font)
{
    auto& out = w.Out();
    w.Begin(CreateFontIndirect);
    out.I16(Clamp16(-font.height));
    out.I16(0);
    out.I16(Clamp16(font.escapement));
    out.I16(Clamp16(font.escapement));
    out.I16(font.bold ? 700 : 400);
    out.U8(font.italic ? 1 : 0);
    for (int i = 0; i < 7; ++i)  // underline, strike-out, charset, precisions, quality, pitch
        out.U8(0);
    // The face's UTF-8 bytes as they are, cut to 31 and ended by 0.
    const std::string face = font.face.substr(0, 31);
    for (char c : face)
        out.U8(static_cast<std::uint8_t>(c));
    out.U8(0);
    w.End();
}

CMetafileObjectTable::SRecords ObjectRecords(CWmfRecords& w)
{
    // These records name no handle: select and delete write the slot itself as the object's index.
    return {
        [&w](int, const CMetafile::SPen& pen) {
            w.Begin(CreatePenIndirect);
            w.Out().U16(GdiPenStyle(pen.style));
            w.Out().I16(Clamp16(pen.width));
            w.Out().I16(0);
            w.Out().U32(GdiColourRef(pen.rgb));
            w.End();
        },
        [&w](int, const CMetafile::SBrush& brush) {
            w.Begin(CreateBrushIndirect);
            w.Out().U16(brush.hollow ? 1 : 0);
            w.Out().U32(GdiColourRef(brush.rgb));
            w.Out().U16(0);
            w.End();
        },
        [&w](int, const CMetafile::SFont& font) { WriteFont(w, font); },
        [&w](int slot) { w.Record(SelectObject, {static_cast<std::int16_t>(slot)}); },
        [&w](int slot) { w.Record(DeleteObject, {static_cast<std::int16_t>(slot)}); },
    };
}

void WriteText(CWmfRecords& w, const CMetafile::SText& text)
{
    auto& out = w.Out();
    auto bytes = Latin1(text.utf8);
    // A text longer than MaxPoints bytes is cut, so that its length fits the 16-bit count.
    if (bytes.size() > MaxPoints)
        bytes.resize(MaxPoints);
    w.Begin(TextOut);
    out.I16(static_cast<std::int16_t>(bytes.size()));
    out.Bytes(bytes);
    out.PadTo(2);
    // y before x: this record, like the others here, lists its arguments in reverse.
    out.I16(Clamp16(text.at.y));
    out.I16(Clamp16(text.at.x));
    w.End();
}

void WriteBitmap(CWmfRecords& w, const CMetafile::SBitmap& bitmap)
{
    auto& out = w.Out();
    std::uint32_t headerSize = 0;
    const auto dib = DeviceIndependentBitmap(bitmap.picture, headerSize);
    w.Begin(StretchDib);
    // The fields run in reverse, from raster operation to destination x; the bitmap header and
    // pixels follow unchanged.
    out.U32(GdiSourceCopy);
    out.U16(0);  // colours given as RGB values
    out.I16(Clamp16(bitmap.picture.height));
    out.I16(Clamp16(bitmap.picture.width));
    out.I16(0);
    out.I16(0);
    out.I16(Clamp16(bitmap.height));
    out.I16(Clamp16(bitmap.width));
    out.I16(Clamp16(bitmap.y));
    out.I16(Clamp16(bitmap.x));
    out.Bytes(dib);
    w.End();
}

void WriteStep(CWmfRecords& w, CMetafileObjectTable& objects, const CMetafile::Step& step)
{
    if (objects.SelectStep(step))
        return;
    if (auto* colour = std::get_if<CMetafile::STextColour>(&step)) {
        w.Begin(SetTextColor);
        w.Out().U32(GdiColourRef(colour->rgb));
        w.End();
    } else if (auto* line = std::get_if<CMetafile::SLine>(&step)) {
        w.Record(MoveTo, {Clamp16(line->from.y), Clamp16(line->from.x)});
        w.Record(LineTo, {Clamp16(line->to.y), Clamp16(line->to.x)});
    } else if (auto* polyline = std::get_if<CMetafile::SPolyline>(&step)) {
        // Parts overlap by one point: 40000 points go as points 0 to 32766 (32767 points) and
        // 32766 to 39999 (7234); a polyline of fewer than 2 points writes nothing.
        const auto& p = polyline->points;
        // Parts share their joining point.
        for (std::size_t first = 0; first + 1 < p.size(); first += MaxPoints - 1)
            Points(w, Polyline, p, first, std::min(MaxPoints, p.size() - first));
    } else if (auto* polygon = std::get_if<CMetafile::SPolygon>(&step)) {
        // A polygon is written as one record, and points beyond MaxPoints are dropped.
        Points(w, Polygon, polygon->points, 0, std::min(MaxPoints, polygon->points.size()));
    } else if (auto* r = std::get_if<CMetafile::SRectangle>(&step)) {
        // The rectangle's arguments are reversed: bottom, right, top, left.
        w.Record(Rectangle, {Clamp16(r->bottom), Clamp16(r->right), Clamp16(r->top), Clamp16(r->left)});
    } else if (auto* text = std::get_if<CMetafile::SText>(&step)) {
        WriteText(w, *text);
    } else if (auto* bitmap = std::get_if<CMetafile::SBitmap>(&step)) {
        WriteBitmap(w, *bitmap);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWmf(const CMetafile& metafile)
{
    CWmfRecords w;
    CMetafileObjectTable objects(ObjectRecords(w));
    const int width = metafile.Width();
    const int height = metafile.Height();
    w.Record(SetWindowOrg, {0, 0});
    // Window extent, height before width, after an origin of 0, 0.
    w.Record(SetWindowExt, {Clamp16(height), Clamp16(width)});
    w.Record(SetBkMode, {GdiTransparentBackground});
    w.Record(SetTextAlign, {GdiBaselineAlignment});
    objects.Select(CMetafile::SPen{});
    objects.Select(CMetafile::SBrush{});
    objects.Select(CMetafile::SFont{});
    // Black, as a 32-bit colour in two words.
    w.Record(SetTextColor, {0, 0});
    for (const auto& step : metafile.Steps())
        WriteStep(w, objects, step);
    // The object count is the table's slots, with no handle for the metafile itself.
    return w.Finish(width, height, objects.Count());
}
