#include "data/CTextStreamReader.h"

#include "data/CFileFormatError.h"

#include <charconv>
#include <istream>
#include <limits>
#include <new>
#include <streambuf>

namespace {

// Stream-owned state slots: the number of line ends consumed and whether the
// last item read was a token. Allocated on first use, so readers work from
// any static initialiser too.
int LineEndsSlot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

int AfterTokenSlot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

// Whether the last line read was an empty one that TakeEmptyLine took.
int EmptyLineTakenSlot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

// No token of the format comes near this; a longer one is not the format.
constexpr std::size_t kMaxTokenLength = 4096;
// Far beyond any text the writers store (at most 259 characters).
constexpr std::size_t kMaxTextLength = 1 << 20;

constexpr int kEof = std::char_traits<char>::eof();

// An empty line where a record of one item per line expects none: its line,
// the record and the item read over it. Kept by the stream, which deletes
// it with itself and gives a copy of its format its own.
struct SEmptyLineNote {
    long line = 0;
    std::string record;
    std::string item;
    // The empty line is the one the writer puts after the item (closing:
    // the record's, otherwise its name's), standing where the item
    // belongs: a line is missing among the lines from firstLine, where
    // first belongs, to line.
    bool missing = false;
    bool closing = false;
    std::string first;
    long firstLine = 0;
};

int EmptyLineSlot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

void KeepEmptyLineNote(std::ios_base::event event, std::ios_base& stream, int slot)
{
    void*& note = stream.pword(slot);
    if (note == nullptr)
        return;
    if (event == std::ios_base::erase_event) {
        delete static_cast<SEmptyLineNote*>(note);
        note = nullptr;
    } else if (event == std::ios_base::copyfmt_event) {
        note = new (std::nothrow) SEmptyLineNote(*static_cast<SEmptyLineNote*>(note));
    }
}

// The stream's note, nullptr when it has none.
SEmptyLineNote* EmptyLineNote(std::ios_base& stream)
{
    return static_cast<SEmptyLineNote*>(stream.pword(EmptyLineSlot()));
}

// The stream's note, made when it has none.
SEmptyLineNote& MadeEmptyLineNote(std::ios_base& stream)
{
    if (SEmptyLineNote* note = EmptyLineNote(stream))
        return *note;
    auto* note = new SEmptyLineNote;
    stream.pword(EmptyLineSlot()) = note;
    stream.register_callback(KeepEmptyLineNote, EmptyLineSlot());
    return *note;
}

bool IsWhiteSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The failure told as the line missing that the note tells of: failedAt is
// "line M, detail" (with the record, when the failure is in another);
// here, whether the item that failed is the one whose empty line stands in
// its place.
CFileFormatError MissingLineError(const SEmptyLineNote& note, const std::string& failedAt, bool here)
{
    const std::string empty =
        note.closing ? std::string("the empty line that closes the record") : "the empty line after " + note.item;
    const bool single = note.firstLine == note.line;
    const std::string tail = here ? (single ? "the item fails at " : "the last fails at ") + failedAt
                                  : "read on from the lines after it, the items fail at " + failedAt;
    const std::string line = std::to_string(note.line);
    if (single)
        return CFileFormatError(note.record, note.line,
                                "a line is missing: " + empty + ", line " + line + ", stands where " + note.item
                                    + " belongs; " + tail);
    return CFileFormatError(note.record, note.firstLine,
                            "a line is missing among lines " + std::to_string(note.firstLine) + " to " + line
                                + ", where the items " + note.first + " to " + note.item
                                + " belong: the items after it stand a line early, and " + empty + " stands at line "
                                + line + "; " + tail);
}

std::string Quoted(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    std::string quoted;
    quoted.reserve(kShown + 5);
    quoted += '"';
    quoted += text.substr(0, kShown);
    if (text.size() > kShown)
        quoted += "...";
    quoted += '"';
    return quoted;
}

}  // namespace

CTextStreamReader::CTextStreamReader(std::istream& is, std::string record, ELayout layout)
    : m_stream(is), m_record(std::move(record)), m_layout(layout)
{
    m_itemLine = m_stream.iword(LineEndsSlot()) + 1;
    if (!m_stream || m_stream.rdbuf() == nullptr)
        Fail("the stream cannot be read");
}

void CTextStreamReader::ResetPosition(std::istream& is)
{
    is.iword(LineEndsSlot()) = 0;
    is.iword(AfterTokenSlot()) = 0;
    is.iword(EmptyLineTakenSlot()) = 0;
    if (SEmptyLineNote* note = EmptyLineNote(is))
        *note = SEmptyLineNote();
}

long CTextStreamReader::Line() const { return m_itemLine; }

long CTextStreamReader::LastItemLine(std::istream& is)
{
    // A token's line end is still to be read; a text's has been.
    return is.iword(LineEndsSlot()) + (is.iword(AfterTokenSlot()) != 0 ? 1 : 0);
}

void CTextStreamReader::Fail(const std::string& detail) const
{
    try {
        m_stream.setstate(std::ios_base::failbit);
    } catch (...) {
        // The stream's own exception gives way to the more precise one below.
    }
    const SEmptyLineNote* note = m_layout == ELayout::Free ? nullptr : EmptyLineNote(m_stream);
    if (note == nullptr || note->line == 0 || note->line > m_itemLine)
        throw CFileFormatError(m_record, m_itemLine, detail);
    const std::string failedAt = "line " + std::to_string(m_itemLine)
                                 + (note->record == m_record ? "" : " (" + m_record + ")") + ", " + detail;
    if (note->missing)
        throw MissingLineError(*note, failedAt, m_noted);
    if (ReadOverClosingLine(note->line)) {
        const long firstLine = m_shiftFrom == m_item ? note->line : m_shiftFromLine;
        SEmptyLineNote closing{note->line, m_record, m_item, true, true, m_shiftFrom, firstLine};
        throw MissingLineError(closing, failedAt, true);
    }
    throw CFileFormatError(note->record, note->line,
                           note->item + ": the line is empty where " + note->item
                               + " belongs; read on from the lines after it, the items fail at " + failedAt);
}

bool CTextStreamReader::ReadOverClosingLine(long emptyLine) const
{
    // A first item read so is a value emptied before the header.
    return m_noted && !m_item.empty() && m_items > 1 && emptyLine == m_itemLine - 1 && AfterToken()
           && m_token.rfind('[', 0) == 0;
}

CTextStreamReader::STokenKind CTextStreamReader::KindOf(std::string_view token)
{
    STokenKind kind;
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+')
        ++first;
    const auto integer = std::from_chars(first, last, kind.value);
    kind.integer = integer.ec == std::errc() && integer.ptr == last;
    double value = 0.0;
    const auto number = std::from_chars(first, last, value, std::chars_format::general);
    kind.number = number.ec == std::errc() && number.ptr == last;
    return kind;
}

bool CTextStreamReader::Takes(const SItemKind& item, const STokenKind& token)
{
    if (item.integer)
        return token.integer && token.value >= item.minimum && token.value <= item.maximum;
    return !item.number || token.number;
}

void CTextStreamReader::NoteShift(std::string_view field, const SItemKind& kind, std::string_view token)
{
    if (m_layout == ELayout::Free)
        return;
    m_item = field;
    ++m_items;
    if (m_shiftFrom.empty() || !m_hasPrevious || !Takes(kind, m_previous)) {
        m_shiftFrom = field;
        m_shiftFromLine = m_itemLine;
    }
    m_previous = KindOf(token);
    m_hasPrevious = true;
    SEmptyLineNote* note = EmptyLineNote(m_stream);
    if (m_noted && note->missing) {
        // The item belongs where its empty line stands, a line before its text.
        note->first = m_shiftFrom;
        note->firstLine = m_shiftFrom == field ? note->line : m_shiftFromLine;
    } else if (m_current == EAfter::NameLine && !m_noted) {
        // A named value with no empty line before it but those expected: a
        // line missing before it would have brought its name's empty line
        // up into its place. The first item where one may be missing is
        // the next.
        m_shiftFrom.clear();
    }
}

void CTextStreamReader::NoteEmptyLines(std::string_view what, long lineEnds, bool afterToken)
{
    m_current = m_after;
    m_after = EAfter::Item;
    const bool taken = ForgetTakenEmptyLine();
    if (m_layout == ELayout::Free)
        return;
    // The empty line that closes the record before, taken already, was the
    // one allowed before the first item.
    const bool allowed = m_emptyLineAllowed || (m_firstItem && m_layout == ELayout::Record && !taken);
    m_firstItem = false;
    m_emptyLineAllowed = m_current == EAfter::NameLine;
    // A token's own line end comes first; then the empty lines expected.
    const long expected = (afterToken ? 1 : 0) + (allowed ? 1 : 0);
    const long unexpected = m_itemLine - 1 - lineEnds - expected;
    if (unexpected <= 0)
        return;
    SEmptyLineNote& note = MadeEmptyLineNote(m_stream);
    if (note.line != 0)
        return;
    note = SEmptyLineNote();
    note.line = lineEnds + 1 + expected;
    note.record = m_record;
    note.item = what;
    // One empty line more where the writer puts one after the item: that
    // line, come up into the item's place.
    if (m_current != EAfter::Item && unexpected == 1) {
        note.missing = true;
        note.closing = m_current == EAfter::ClosingLine;
        note.first = note.item;
        note.firstLine = note.line;
    }
    m_noted = true;
}

void CTextStreamReader::CountLine() { ++m_stream.iword(LineEndsSlot()); }

bool CTextStreamReader::ForgetTakenEmptyLine()
{
    long& taken = m_stream.iword(EmptyLineTakenSlot());
    const bool was = taken != 0;
    taken = 0;
    return was;
}

bool CTextStreamReader::AfterToken() const { return m_stream.iword(AfterTokenSlot()) != 0; }

void CTextStreamReader::SetAfterToken(bool afterToken) { m_stream.iword(AfterTokenSlot()) = afterToken ? 1 : 0; }

const std::string& CTextStreamReader::ReadToken(std::string_view what)
{
    const long lineEnds = m_stream.iword(LineEndsSlot());
    const bool afterToken = AfterToken();
    m_noted = false;
    m_item.clear();
    std::streambuf* buffer = m_stream.rdbuf();
    int c = buffer->sgetc();
    while (c != kEof && IsWhiteSpace(c)) {
        if (c == '\n')
            CountLine();
        c = buffer->snextc();
    }
    m_itemLine = m_stream.iword(LineEndsSlot()) + 1;
    if (c == kEof) {
        m_stream.setstate(std::ios_base::eofbit);
        Fail("the file ends where " + std::string(what) + " was expected");
    }
    NoteEmptyLines(what, lineEnds, afterToken);
    m_token.clear();
    while (c != kEof && !IsWhiteSpace(c)) {
        if (m_token.size() == kMaxTokenLength)
            Fail(std::string(what) + ": item too long, the file is damaged");
        m_token.push_back(static_cast<char>(c));
        c = buffer->snextc();
    }
    if (c == kEof)
        m_stream.setstate(std::ios_base::eofbit);
    SetAfterToken(true);
    return m_token;
}

void CTextStreamReader::ExpectWord(std::string_view word)
{
    const std::string& token = ReadToken(Quoted(word));
    if (token != word)
        Fail("expected " + Quoted(word) + " but found " + Quoted(token));
    // No line is missing before a header or label that matches: the first
    // item where one may be missing is the next.
    m_previous = KindOf(token);
    m_hasPrevious = true;
    m_shiftFrom.clear();
    // The items stand where the writer put them: an empty line before was
    // one more, not one in place of a value.
    if (SEmptyLineNote* note = EmptyLineNote(m_stream))
        *note = SEmptyLineNote();
}

std::int64_t CTextStreamReader::ReadInteger(std::string_view field, const SItemKind& kind)
{
    const std::string& token = ReadToken(field);
    NoteShift(field, kind, token);
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+')
        ++first;
    std::int64_t value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range)
        Fail(std::string(field) + ": " + Quoted(token) + " is out of range");
    if (result.ec != std::errc() || result.ptr != last)
        Fail(std::string(field) + ": " + Quoted(token) + " is not an integer");
    return value;
}

std::int32_t CTextStreamReader::ReadInt32InRange(std::string_view field, std::int32_t minimum, std::int32_t maximum)
{
    const std::int64_t value = ReadInteger(field, {false, true, minimum, maximum});
    if (value < minimum || value > maximum)
        Fail(std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(minimum) + " to "
             + std::to_string(maximum));
    return static_cast<std::int32_t>(value);
}

std::int32_t CTextStreamReader::ReadInt32(std::string_view field)
{
    return ReadInt32InRange(field, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
}

std::int32_t CTextStreamReader::ReadCount(std::string_view field, std::int32_t maximum)
{
    return ReadInt32InRange(field, 0, maximum);
}

std::int8_t CTextStreamReader::ReadCode(std::string_view field)
{
    // A code outside the signed 8-bit range cannot be kept without silently
    // becoming another code.
    return static_cast<std::int8_t>(
        ReadInt32InRange(field, std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max()));
}

bool CTextStreamReader::ReadBool(std::string_view field)
{
    const std::int64_t value = ReadInteger(field, {false, true, 0, 1});
    if (value != 0 && value != 1)
        Fail(std::string(field) + ": " + std::to_string(value) + " is neither 0 nor 1");
    return value == 1;
}

double CTextStreamReader::ReadDouble(std::string_view field)
{
    const std::string& token = ReadToken(field);
    NoteShift(field, {true}, token);
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        Fail(std::string(field) + ": " + Quoted(token) + " is out of range");
    if (result.ec != std::errc() || result.ptr != last)
        Fail(std::string(field) + ": " + Quoted(token) + " is not a number");
    return value;
}

std::string CTextStreamReader::ReadText(std::string_view field)
{
    std::streambuf* buffer = m_stream.rdbuf();
    int c = buffer->sgetc();
    if (AfterToken()) {
        // The rest of the token's line, normally just its line end.
        while (c != kEof && c != '\n')
            c = buffer->snextc();
        if (c == '\n') {
            CountLine();
            c = buffer->snextc();
        }
    }
    m_itemLine = m_stream.iword(LineEndsSlot()) + 1;
    m_firstItem = false;
    m_emptyLineAllowed = false;
    m_current = m_after = EAfter::Item;
    ForgetTakenEmptyLine();
    std::string text;
    while (c != kEof && c != '\n') {
        if (text.size() == kMaxTextLength)
            Fail(std::string(field) + ": line too long, the file is damaged");
        text.push_back(static_cast<char>(c));
        c = buffer->snextc();
    }
    if (c == kEof) {
        // Every text the writers produce ends with a line feed; a line
        // without one is the end of a file cut short.
        m_stream.setstate(std::ios_base::eofbit);
        Fail("the file ends where " + std::string(field) + " was expected");
    }
    buffer->sbumpc();
    CountLine();
    SetAfterToken(false);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    NoteShift(field, {}, text);
    return text;
}

bool CTextStreamReader::TakeEmptyLine()
{
    std::streambuf* buffer = m_stream.rdbuf();
    int c = buffer->sgetc();
    if (AfterToken()) {
        while (c != kEof && c != '\n')
            c = buffer->snextc();
        if (c == kEof)
            return false;
        CountLine();
        SetAfterToken(false);
        c = buffer->snextc();
    }
    if (c == '\r') {
        // A carriage return alone is an empty line only before its line feed.
        c = buffer->snextc();
        if (c != '\n') {
            buffer->sungetc();
            return false;
        }
    }
    if (c != '\n')
        return false;
    buffer->sbumpc();
    CountLine();
    m_stream.iword(EmptyLineTakenSlot()) = 1;
    return true;
}

void CTextStreamReader::ExpectEmptyLine()
{
    const std::string text = ReadText("an empty line");
    if (!text.empty())
        Fail("expected an empty line but found " + Quoted(text));
}
