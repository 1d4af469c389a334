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
// and after a named value (AllowEmptyLine). An empty line anywhere else is
// still skipped, so that every file read before still reads; but it is
// noted in the stream, and where a later read of such a record fails before
// a header or label word has matched again, the failure is told as that
// empty line, with the key that was read over it and its line, and the
// failure it led to: an empty line where a value stood shifts every item
// after it one line up, and so names a key two or three items on.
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
    // The writer leaves one empty line before the next item (after a named
    // value, which it writes with an empty line for its name).
    void AllowEmptyLine() { m_emptyLineAllowed = true; }

    // Line, counted from 1, of the last item read.
    long Line() const;
    const std::string& Record() const { return m_record; }

    [[noreturn]] void Fail(const std::string& detail) const;

    // Restarts the line count of the stream at line 1.
    static void ResetPosition(std::istream& is);
    // The line, counted from 1, of the last item read from the stream.
    static long LastItemLine(std::istream& is);

private:
    const std::string& ReadToken(std::string_view what);
    std::int64_t ReadInteger(std::string_view field);
    void CountLine();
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
};
