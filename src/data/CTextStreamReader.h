#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// Reader of the text form written by TextStreamWriter, used by the record
// readers of the simulation file. The file is a sequence of items:
//  - a token (number, header word or label word): white space before it,
//    empty lines included, is skipped; it ends at the next white space;
//  - a text: a whole line. When the item before it was a token, the rest of
//    that token's line is discarded first. A trailing carriage return is
//    dropped, so files with CRLF line ends read alike.
// Numbers are converted independently of any locale; a whole token must
// convert. Every failure (end of file, a value that does not convert, a
// value or count out of range, an unexpected header or label) puts the
// stream into its failed state and throws CFileFormatError naming the
// record, the line and the field.
//
// The line count and the token/text state are kept in the stream itself, so
// that readers built one after the other on the same stream (one per
// record) continue the count. Lines are counted from the first read through
// this class, or from the last ResetPosition.
//
// Records whose writer puts one item per line (the option records) are read
// with a layout that knows where the writer leaves a line empty: before the
// first item of a record (the empty line that ends the record before it),
// and after a named value (NamedValueNext). An empty line anywhere else is
// still skipped, so that every file read before still reads; but it is
// noted in the stream, and where a later read of such a record fails before
// a header or label word has matched again, the failure is told as that
// empty line, with the key that was read over it and its line, and the
// failure it led to: an empty line where a value stood shifts every item
// after it one line up, and so names a key two or three items on.
// A line deleted from such a record shifts the items after it alike, up to
// an empty line the writer puts after an item: the one that closes the
// record, which the last item then reads over to fail on the next record's
// header (or, where no header follows, on whatever does: LastItemNext
// marks such a last item), or the empty line of a named value's name,
// which then stands where the value belongs. That empty line is no value
// emptied: the failure is told as a missing line, from the first item
// where it can stand to the item whose empty line stands in its place, the
// items before that one each taking the item's text before it (a missing
// line before an integer that would have read "-12.5" cannot have shifted
// it), and none standing before a named value read after just the empty
// lines expected.
class CTextStreamReader
{
public:
    enum class ELayout {
        Free,    // empty lines may stand before any item (the result records)
        Record,  // one item per line, one empty line allowed before the first
        Nested,  // one item per line from the first (a record after its label)
    };

    // Throws when the stream is already failed.
    CTextStreamReader(std::istream& is, std::string record, ELayout layout = ELayout::Free);

    // Reads a header or label token and checks that it is the given word.
    void ExpectWord(std::string_view word);
    std::int32_t ReadInt32(std::string_view field);
    // A code: a whole number within the signed 8-bit range.
    std::int8_t ReadCode(std::string_view field);
    bool ReadBool(std::string_view field);
    double ReadDouble(std::string_view field);
    // A count of list entries, 0 to maximum. Accepts the signed and the
    // unsigned decimal form; a negative count written unsigned (4294967295)
    // is out of range.
    std::int32_t ReadCount(std::string_view field, std::int32_t maximum);
    // An integer that must lie within minimum to maximum.
    std::int32_t ReadInt32InRange(std::string_view field, std::int32_t minimum, std::int32_t maximum);
    std::string ReadText(std::string_view field);
    // Reads a text line that must be empty.
    void ExpectEmptyLine();
    // Reads the next line when it is empty (a line end alone) and returns
    // true; reads nothing and returns false when it is not, or when the
    // stream ends. After a token, its line's end comes first. An empty line
    // so taken just before a record of the Record layout is the one allowed
    // before its first item: a reader that takes the empty line closing
    // the record before leaves the next record none to skip unnoted.
    bool TakeEmptyLine();
    // The next item is a named value: the writer puts the empty line of its
    // name after it, before the item that follows.
    void NamedValueNext() { m_after = EAfter::NameLine; }
    // The next item is the record's last, and the empty line that closes
    // the record follows it, where no header after that line tells the
    // record's end (the record before the folder lines, a header without
    // items).
    void LastItemNext() { m_after = EAfter::ClosingLine; }

    // Line, counted from 1, of the last item read.
    long Line() const;
    const std::string& Record() const { return m_record; }

    [[noreturn]] void Fail(const std::string& detail) const;

    // Restarts the line count of the stream at line 1.
    static void ResetPosition(std::istream& is);
    // The line, counted from 1, of the last item read from the stream.
    static long LastItemLine(std::istream& is);

private:
    // What an item takes: any text, a number, or an integer within
    // [minimum, maximum].
    struct SItemKind {
        bool number = false;
        bool integer = false;
        std::int64_t minimum = 0;
        std::int64_t maximum = 0;
    };
    // What a token is as an item: a number, an integer and its value.
    struct STokenKind {
        bool number = false;
        bool integer = false;
        std::int64_t value = 0;
    };
    static STokenKind KindOf(std::string_view token);
    static bool Takes(const SItemKind& item, const STokenKind& token);

    const std::string& ReadToken(std::string_view what);
    std::int64_t ReadInteger(std::string_view field, const SItemKind& kind);
    // For a layout of one item per line, the item just read (field, of
    // kind, its text token): where it would not take the text of the item
    // before it, a line missing before it cannot have shifted it, and the
    // first item at which the missing line may stand is this one.
    void NoteShift(std::string_view field, const SItemKind& kind, std::string_view token);
    // Whether the item just read made the stream's note of the empty line
    // at emptyLine, just before it, and read over it onto the next
    // record's header: the empty line that closes the record, which the
    // record's items reached a line early.
    bool ReadOverClosingLine(long emptyLine) const;
    void CountLine();
    // Whether the last line read was an empty one that TakeEmptyLine took;
    // clears the mark, as the item about to be read reads on.
    bool ForgetTakenEmptyLine();
    bool AfterToken() const;
    void SetAfterToken(bool afterToken);
    // Notes the first empty line the layout does not expect before the item
    // about to be read (what), the read having started after lineEnds line
    // ends, after a token or not.
    void NoteEmptyLines(std::string_view what, long lineEnds, bool afterToken);

    std::istream& m_stream;
    std::string m_record;
    std::string m_token;
    long m_itemLine = 1;
    ELayout m_layout;
    bool m_firstItem = true;
    bool m_emptyLineAllowed = false;
    // What the writer puts after an item: the next item's line, the empty
    // line of a named value's name, or the empty line that closes the
    // record. Declared for the next item (m_after), taken for the item
    // being read (m_current).
    enum class EAfter { Item, NameLine, ClosingLine };
    EAfter m_after = EAfter::Item;
    EAfter m_current = EAfter::Item;
    // The item just read made the stream's note of an empty line.
    bool m_noted = false;
    // For a layout of one item per line: the item just read, the kind of
    // the token before it, and the first item at which a missing line may
    // stand (NoteShift), with the line its token stands on.
    std::string m_item;
    long m_items = 0;
    STokenKind m_previous;
    bool m_hasPrevious = false;
    std::string m_shiftFrom;
    long m_shiftFromLine = 0;
};
