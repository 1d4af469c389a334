/*
 * WalkWmf and WalkEmf take a whole file as bytes, as ReadFileBytes gives it, and return one
 * SWalkedMetafile. Each first checks the headers, then steps from record to record by each
 * record's own size. Each record goes to a walker for its kind, which fills texts and bitmaps or
 * follows the live objects. The first failure sets error and stops the walk, and what was
 * collected up to then is still returned. Every read goes through U16, U32 or I32, whose
 * bounds-checked access throws std::out_of_range for a byte outside the vector rather than
 * returning a value.
 */
#pragma once

// Reads a placeable Windows metafile or an enhanced metafile record by record
// and checks what a player relies on: the headers' sizes and counts, every
// record inside the file, the end record last, objects selected and deleted
// only while they exist. Collects the record kinds, texts and bitmaps.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

// Size and depth come from the bitmap's information header; destWidth and destHeight come from the
// drawing record, so a test can compare the stored size with the drawn size.
struct SWalkedBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int destWidth = 0;
    int destHeight = 0;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> dib;  // the bits, bottom-up, padded rows

    // 0xRRGGBB of pixel (x, y), y counted from the top.
    std::uint32_t Pixel(int x, int y) const
    {
        // Rows are padded to a multiple of four bytes; for example, 5 pixels at 24 bits take 15
        // bytes, and (15 + 3) / 4 * 4 gives 16.
        const std::size_t row = (static_cast<std::size_t>(width) * bitsPerPixel / 8 + 3) / 4 * 4;
        // Rows are stored bottom-up, so the top row (y 0) is the last stored row, at row * (height
        // - 1).
        const std::uint8_t* p = dib.data() + row * (height - 1 - y);
        // An 8-bit pixel is an index into the palette, and at() throws for an index past its end;
        // any other depth is read as three bytes.
        if (bitsPerPixel == 8)
            return palette.at(p[x]);
        p += 3 * x;
        // The three bytes are stored as blue, green, red, so p[2] is red.
        return (p[2] << 16) | (p[1] << 8) | p[0];
    }
};

struct SWalkedMetafile {
    std::string error;  // empty when the file is sound
    int width = 0;
    int height = 0;
    // The walkers count each record they reach, including the record that fails and, for an
    // enhanced file, the header record.
    std::map<std::uint32_t, int> records;  // kind -> count
    std::vector<std::string> texts;        // UTF-8
    std::vector<SWalkedBitmap> bitmaps;

    // find is used rather than operator[], so asking about a kind that never appeared adds nothing
    // to records.
    int Count(std::uint32_t kind) const
    {
        auto it = records.find(kind);
        return it == records.end() ? 0 : it->second;
    }
};

namespace metafile_walker {

// Record kinds of the placeable metafile and of the enhanced metafile.
enum Wmf : std::uint32_t {
    WmfEof = 0x0000,
    WmfSelectObject = 0x012D,
    WmfDeleteObject = 0x01F0,
    WmfLineTo = 0x0213,
    WmfCreatePen = 0x02FA,
    WmfCreateFont = 0x02FB,
    WmfCreateBrush = 0x02FC,
    WmfPolygon = 0x0324,
    WmfPolyline = 0x0325,
    WmfRectangle = 0x041B,
    WmfTextOut = 0x0521,
    WmfStretchDib = 0x0F43,
};
// Enhanced kinds are the 32-bit first field of each record; the placeable kinds are the 16-bit
// field after a 32-bit size in words.
enum Emf : std::uint32_t {
    EmfHeader = 1,
    EmfPolygon = 3,
    EmfPolyline = 4,
    EmfEof = 14,
    EmfSelectObject = 37,
    EmfCreatePen = 38,
    EmfCreateBrush = 39,
    EmfDeleteObject = 40,
    EmfRectangle = 43,
    EmfLineTo = 54,
    EmfStretchDiBits = 81,
    EmfCreateFont = 82,
    EmfExtTextOutW = 84,
};

// Little-endian: the low byte comes first.
inline std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
inline std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
inline std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The 32 bits are taken as two's complement, so 0xFFFFFFFF gives -1.
    return static_cast<std::int32_t>(U32(b, at));
}

// Encodes one code point in one to four bytes, chosen by its range; for example, 0xE9 gives 0xC3
// then 0xA9.
inline void AppendUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// at is the start of the 40-byte information header. The palette of colours entries follows it,
// and the bits are taken to follow the palette directly. A height of zero or less is refused, so
// top-down bitmaps fail. For example, 2 by 2 at 8 bits with two colours has rows of 4 bytes and
// needs bits from at + 48 to at + 56.
inline bool ReadDib(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end, SWalkedBitmap& bitmap,
                    std::string& error)
{
    if (at + 40 > end || U32(b, at) != 40) {
        error = "bitmap without a 40-byte information header";
        return false;
    }
    bitmap.width = I32(b, at + 4);
    bitmap.height = I32(b, at + 8);
    bitmap.bitsPerPixel = U16(b, at + 14);
    const std::uint32_t colours = U32(b, at + 32);
    const std::size_t row = (static_cast<std::size_t>(bitmap.width) * bitmap.bitsPerPixel / 8 + 3) / 4 * 4;
    const std::size_t bits = at + 40 + 4 * colours;
    if (bitmap.width <= 0 || bitmap.height <= 0 || bits + row * bitmap.height > end) {
        error = "bitmap bits beyond their record";
        return false;
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t c = at + 40 + 4 * i;
        // Palette entries are stored as blue, green, red, reserved, and are turned into 0xRRGGBB.
        bitmap.palette.push_back((b[c + 2] << 16) | (b[c + 1] << 8) | b[c]);
    }
    bitmap.dib.assign(b.begin() + bits, b.begin() + bits + row * bitmap.height);
    return true;
}

// Lets a caller set the message and return false in one statement.
inline bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

// The placeable header and the standard header of a placeable metafile; the
// picture's size into m.
inline bool ReadWmfHeaders(const std::vector<std::uint8_t>& b, SWalkedMetafile& m)
{
    // 22 bytes of placeable header plus 18 bytes of standard header are the least a file can be.
    if (b.size() < 22 + 18 || U32(b, 0) != 0x9AC6CDD7u)
        return Fail(m.error, "no placeable key");
    // The checksum is the XOR of the ten 16-bit words before it.
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= U16(b, i);
    if (checksum != U16(b, 20))
        return Fail(m.error, "placeable header checksum");
    // The bounding box is stored as signed 16-bit left, top, right, bottom, so the width is right
    // minus left.
    m.width = static_cast<std::int16_t>(U16(b, 10)) - static_cast<std::int16_t>(U16(b, 6));
    m.height = static_cast<std::int16_t>(U16(b, 12)) - static_cast<std::int16_t>(U16(b, 8));
    const std::size_t base = 22;
    // The standard header must give type 1, a header size of 9 words and version 0x0300.
    if (U16(b, base) != 1 || U16(b, base + 2) != 9 || U16(b, base + 4) != 0x0300)
        return Fail(m.error, "standard header");
    // The header's size is in 16-bit words and counts everything from the standard header on.
    if (U32(b, base + 6) * 2 != b.size() - base)
        return Fail(m.error, "size in the header differs from the file's");
    return true;
}

// An object record of a placeable metafile, its parameters at p: an object is
// created in the first free slot of the header's table, selected and deleted
// only while it exists.
inline bool WalkWmfObject(const std::vector<std::uint8_t>& b, std::size_t p, std::uint16_t kind,
                          std::vector<bool>& live, std::string& error)
{
    if (kind == WmfCreatePen || kind == WmfCreateBrush || kind == WmfCreateFont) {
        // Creation takes the lowest slot not in use, so a slot freed by a delete is reused by the
        // next create.
        std::size_t slot = 0;
        while (slot < live.size() && live[slot])
            ++slot;
        if (slot == live.size())
            return Fail(error, "more objects than the header declares");
        live[slot] = true;
        return true;
    }
    // Select and delete name the slot in their first parameter.
    const std::uint16_t slot = U16(b, p);
    if (slot >= live.size() || !live[slot])
        return Fail(error, "object used that does not exist");
    if (kind == WmfDeleteObject)
        live[slot] = false;
    return true;
}

// A record of a placeable metafile other than the end record, its parameters
// from p to end.
inline bool WalkWmfRecord(const std::vector<std::uint8_t>& b, std::size_t p, std::size_t end, std::uint16_t kind,
                          std::vector<bool>& live, SWalkedMetafile& m)
{
    if (kind == WmfCreatePen || kind == WmfCreateBrush || kind == WmfCreateFont || kind == WmfSelectObject
        || kind == WmfDeleteObject)
        return WalkWmfObject(b, p, kind, live, m.error);
    if (kind == WmfPolyline || kind == WmfPolygon) {
        // A 16-bit point count is followed by x, y pairs of 16 bits each; 3 points need 2 + 12 =
        // 14 bytes.
        if (p + 2 + 4ull * U16(b, p) > end)
            return Fail(m.error, "points beyond their record");
    } else if (kind == WmfTextOut) {
        // A 16-bit length, the bytes padded to an even count, then y and x: a length of 5 needs 2
        // + 6 + 4 = 12 bytes.
        const std::uint16_t length = U16(b, p);
        if (p + 2 + (length + 1) / 2 * 2 + 4 > end)
            return Fail(m.error, "text beyond its record");
        std::string text;
        for (std::uint16_t i = 0; i < length; ++i)
            AppendUtf8(text, b[p + 2 + i]);
        m.texts.push_back(text);
    } else if (kind == WmfStretchDib) {
        SWalkedBitmap bitmap;
        // The parameters run as a 4-byte raster operation, a 16-bit colour use, then source
        // height, width, y and x, and destination height, width, y and x; the information header
        // starts 22 bytes in.
        bitmap.destHeight = static_cast<std::int16_t>(U16(b, p + 14));
        bitmap.destWidth = static_cast<std::int16_t>(U16(b, p + 16));
        if (!ReadDib(b, p + 22, end, bitmap, m.error))
            return false;
        m.bitmaps.push_back(std::move(bitmap));
    }
    return true;
}

inline SWalkedMetafile WalkWmf(const std::vector<std::uint8_t>& b)
{
    SWalkedMetafile m;
    if (!ReadWmfHeaders(b, m))
        return m;
    const std::size_t base = 22;
    // Words 5 and 6 of the standard header give the number of object slots and the largest record
    // in words.
    const int objectCount = U16(b, base + 10);
    const std::uint32_t maxRecord = U32(b, base + 12);
    std::uint32_t largest = 0;
    std::vector<bool> live(objectCount, false);
    std::size_t at = base + 18;
    bool ended = false;
    while (at < b.size()) {
        // The end record is the one record whose parameters are not walked, and nothing may follow
        // it.
        if (ended)
            return m.error = "records after the end record", m;
        if (at + 6 > b.size())
            return m.error = "truncated record", m;
        const std::uint32_t words = U32(b, at);
        const std::uint16_t kind = U16(b, at + 4);
        // A record has at least its 32-bit size and its 16-bit kind, which makes three words.
        if (words < 3 || at + 2ull * words > b.size())
            return m.error = "record size outside the file", m;
        // The largest size seen must equal the header's value exactly; this is checked once the
        // loop ends.
        largest = std::max(largest, words);
        ++m.records[kind];
        const std::size_t end = at + 2ull * words;
        ended = kind == WmfEof;
        if (!ended && !WalkWmfRecord(b, at + 6, end, kind, live, m))
            return m;
        at = end;
    }
    if (!ended)
        return m.error = "no end record", m;
    if (largest != maxRecord)
        return m.error = "largest record differs from the header", m;
    return m;
}

// The header record of an enhanced metafile; the picture's size into m.
inline bool ReadEmfHeader(const std::vector<std::uint8_t>& b, SWalkedMetafile& m)
{
    // The header record has type 1 at offset 0, its signature at offset 40, and needs at least 88
    // bytes.
    if (b.size() < 88 || U32(b, 0) != EmfHeader || U32(b, 40) != 0x464D4520u)
        return Fail(m.error, "no header record with the signature");
    // The bounds are inclusive, so a left of 0 and a right of 99 give a width of 100.
    m.width = I32(b, 16) - I32(b, 8) + 1;
    m.height = I32(b, 20) - I32(b, 12) + 1;
    // The header holds the file's bytes at offset 48, the records at 52 and the handles at 56.
    if (U32(b, 48) != b.size())
        return Fail(m.error, "byte count differs from the file's");
    return true;
}

// An object record of an enhanced metafile, its parameters at p: an object is
// created in a free handle below the header's count, selected and deleted
// only while it exists.
inline bool WalkEmfObject(const std::vector<std::uint8_t>& b, std::size_t p, std::uint32_t kind,
                          std::uint16_t handles, std::set<std::uint32_t>& live, std::string& error)
{
    const std::uint32_t handle = U32(b, p);
    if (kind == EmfCreatePen || kind == EmfCreateBrush || kind == EmfCreateFont) {
        // Handle 0 is not allowed, so new objects take handles 1 to handles - 1, and a handle
        // cannot be created again until it is deleted.
        if (handle == 0 || handle >= handles || live.count(handle) != 0)
            return Fail(error, "object created in a used or undeclared handle");
        live.insert(handle);
        return true;
    }
    if (live.count(handle) == 0)
        return Fail(error, "object used that does not exist");
    if (kind == EmfDeleteObject)
        live.erase(handle);
    return true;
}

// An ExtTextOutW record from at to end, its parameters at p: the UTF-16
// text, surrogate pairs joined, into m.texts.
inline bool WalkEmfText(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t p, std::size_t end,
                        SWalkedMetafile& m)
{
    // The string and spacing offsets count from the record's start at, not from p.
    const std::uint32_t chars = U32(b, p + 36);
    const std::uint32_t offString = U32(b, p + 40);
    const std::uint32_t offDx = U32(b, p + 64);
    if (at + offString + 2ull * chars > end || (offDx != 0 && at + offDx + 4ull * chars > end))
        return Fail(m.error, "text beyond its record");
    std::string text;
    for (std::uint32_t i = 0; i < chars; ++i) {
        char32_t c = U16(b, at + offString + 2 * i);
        // A high surrogate takes the next unit as its low half; D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200, which is 0x1F600. A high surrogate in the last unit is encoded alone.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars)
            c = 0x10000 + ((c - 0xD800) << 10) + (U16(b, at + offString + 2 * ++i) - 0xDC00);
        AppendUtf8(text, c);
    }
    m.texts.push_back(text);
    return true;
}

// A StretchDIBits record from at to end, its parameters at p: the bitmap
// into m.bitmaps.
inline bool WalkEmfBitmap(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t p, std::size_t end,
                          SWalkedMetafile& m)
{
    SWalkedBitmap bitmap;
    bitmap.destWidth = I32(b, p + 64);
    bitmap.destHeight = I32(b, p + 68);
    const std::uint32_t offBmi = U32(b, p + 40);
    const std::uint32_t offBits = U32(b, p + 48);
    const std::uint32_t cbBits = U32(b, p + 52);
    // This checks the declared bit count against the record; ReadDib then checks the header and
    // the size it works out itself.
    if (at + offBits + cbBits > end)
        return Fail(m.error, "bitmap bits beyond their record");
    if (!ReadDib(b, at + offBmi, end, bitmap, m.error))
        return false;
    m.bitmaps.push_back(std::move(bitmap));
    return true;
}

// A record of an enhanced metafile other than the end record, from at to end.
inline bool WalkEmfRecord(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end, std::uint32_t kind,
                          std::uint16_t handles, std::set<std::uint32_t>& live, SWalkedMetafile& m)
{
    // Each enhanced record starts with its 32-bit type and size, so the parameters begin 8 bytes
    // in.
    const std::size_t p = at + 8;
    if (kind == EmfCreatePen || kind == EmfCreateBrush || kind == EmfCreateFont || kind == EmfSelectObject
        || kind == EmfDeleteObject)
        return WalkEmfObject(b, p, kind, handles, live, m.error);
    if (kind == EmfPolyline || kind == EmfPolygon) {
        // A 16-byte bounding rectangle and a 32-bit count come before the points, which are 8
        // bytes each.
        if (p + 20 + 8ull * U32(b, p + 16) > end)
            return Fail(m.error, "points beyond their record");
    } else if (kind == EmfExtTextOutW) {
        return WalkEmfText(b, at, p, end, m);
    } else if (kind == EmfStretchDiBits) {
        return WalkEmfBitmap(b, at, p, end, m);
    }
    return true;
}

inline SWalkedMetafile WalkEmf(const std::vector<std::uint8_t>& b)
{
    SWalkedMetafile m;
    if (!ReadEmfHeader(b, m))
        return m;
    // The header's record count includes the header record and the end record, and walked counts
    // them the same way.
    const std::uint32_t recordCount = U32(b, 52);
    const std::uint16_t handles = U16(b, 56);
    std::set<std::uint32_t> live;
    std::uint32_t walked = 0;
    std::size_t at = 0;
    bool ended = false;
    while (at < b.size()) {
        if (ended)
            return m.error = "records after the end record", m;
        if (at + 8 > b.size())
            return m.error = "truncated record", m;
        const std::uint32_t kind = U32(b, at);
        const std::uint32_t size = U32(b, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > b.size())
            return m.error = "record size outside the file", m;
        // The header kind must appear at offset 0 and at no other offset.
        if ((at == 0) != (kind == EmfHeader))
            return m.error = "header record not first and alone", m;
        ++walked;
        ++m.records[kind];
        const std::size_t end = at + size;
        if (kind == EmfEof) {
            ended = true;
            // The last 32 bits of the end record must repeat its own size.
            if (U32(b, end - 4) != size)
                return m.error = "end record's last size", m;
        } else if (!WalkEmfRecord(b, at, end, kind, handles, live, m)) {
            return m;
        }
        at = end;
    }
    if (!ended)
        return m.error = "no end record", m;
    if (walked != recordCount)
        return m.error = "record count differs from the header", m;
    return m;
}

// A file that cannot be opened gives an empty vector, which then fails the first header check of
// either walker.
inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace metafile_walker
