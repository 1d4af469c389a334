#pragma once

#include "platform/CIniKeyIndex.h"
#include "platform/EFileKind.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Error of the INI file layer: a file that cannot be read or written.
// The message names the file and the reason ("Unable to write to <file>:
// <reason>").
class CIniFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A keyed INI text file ("[Section]" lines followed by "Key=Value" lines),
// as the configuration files (.kvc) use it.
//
// Behaviour the option handles rely on:
// - constructing the object never creates anything; a missing file, section
//   or key reads as absent and the reads return their fallback;
// - section and key names match regardless of letter case; blanks around
//   names and values are trimmed; the first of two equal sections or keys
//   is the one read and written (KeysGivenAgain lists the others);
// - a write replaces the key's value where it stands, appends a new key at
//   the end of its section and a new section at the end of the file; every
//   other line (other sections, keys, comments, blank lines) is kept as it
//   was, and the line ends of the file (CR LF or LF) are kept, but for the
//   other lines of a key written, which a save leaves out: a save writes
//   each key written once, in the first section of its name, and a section
//   given again that is left with blank lines alone goes whole;
// - writes are collected in memory and saved by UpdateFile (or by the
//   destructor when UpdateFile was not reached); EraseSection saves at once.
//   A save writes the file whole or not at all (WriteWholeFile), so a
//   failed save leaves the old file whole; it raises CIniFileError "Unable
//   to write to <file>: <reason>".
// - numbers are written and read independently of the locale: integers as
//   decimal text (read also as hexadecimal after "0x"), booleans as "1" and
//   "0", floats in the general form of FormatFloat, read with either '.' or
//   ',' as the decimal mark.
class CIniFile
{
public:
    // The largest file read: 64 MiB. The largest configuration file, 1000
    // regions of 100 elements with every number at 15 digits and an
    // exponent, holds about 41 MB (with CR LF line ends); the bound leaves
    // room for blanks and comments.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
    // The most sections and keys a file read may hold. A configuration file
    // holds at most some 1,010 sections (one a region) and 1.32 million keys
    // (100 elements of 13 keys a region); a file of more is no
    // configuration file. Keys count once in their section: a key given
    // again, a key before the first section and the keys of a section given
    // again, which are never read, do not count.
    static constexpr std::size_t kMaxSections = 100'000;
    static constexpr std::size_t kMaxKeys = 2'000'000;

    // Loads the file when it exists. An existing file that cannot be read
    // raises CIniFileError "Unable to read <file>"; one larger than
    // kMaxFileBytes is refused before it is read, one of more sections or
    // keys than kMaxSections and kMaxKeys while it is read, the message
    // naming the bound. The file's text is kept once, and besides it only
    // where its sections and keys stand, some 200 bytes a section and 25 a
    // key at the peak of the reading, and 8 bytes for each of the first
    // kMostKeyLinesAgain lines that give a key again: blank lines and
    // comments cost nothing more, and the reading of any file takes less
    // than two and a half times kMaxFileBytes.
    // kind: what a save promises (WriteWholeFile).
    explicit CIniFile(std::string fileName, EFileKind kind = EFileKind::Document);
    // Takes the text of the file textFrom, read as above (none when it is
    // missing), and saves it with the writes into fileName, whose own content
    // is not read: a save replaces it whole, also without writes. With
    // textFrom the same path as fileName, the constructor above.
    CIniFile(std::string fileName, std::string textFrom, EFileKind kind = EFileKind::Document);
    // Saves pending writes; errors are swallowed here (UpdateFile reports
    // them to callers that reach it).
    ~CIniFile();

    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    const std::string& FileName() const { return m_fileName; }

    std::string ReadString(std::string_view section, std::string_view key, const std::string& fallback) const;
    // Fallback when the key is absent or its text is not a 32-bit integer.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // Reads the key as an integer (fallback 1 or 0); true when it is not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    // Fallback when the key is absent, empty or not a finite number.
    double ReadFloat(std::string_view section, std::string_view key, double fallback) const;

    // Line breaks inside the value are replaced by blanks: one key, one line.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);
    // A float whose text must read back exactly: readsBack(parsed) tells
    // whether the number parsed from a text gives what the caller needs (the
    // record's double, through the reader's unit conversion). With exact
    // numbers on, the text is FormatFloatReadingBack's; otherwise
    // FormatFloat's, as WriteFloat writes.
    void WriteFloatReadingBack(std::string_view section, std::string_view key, double value,
                               const std::function<bool(double)>& readsBack);
    // Exact numbers: off unless set (a file a user keeps reads as 15 digits).
    void SetExactNumbers(bool exact) { m_exactNumbers = exact; }

    // Removes every section of that name with all its lines and saves the
    // file at once when something was removed.
    void EraseSection(std::string_view section);
    // Removes every section of that name in memory; saved with the other
    // writes.
    void RemoveSection(std::string_view section);
    // Removes in memory every section whose name, as written (trimmed),
    // remove accepts: one pass over the sections, however many names it
    // stands for. Saved with the other writes.
    void RemoveSections(const std::function<bool(std::string_view section)>& remove);
    // Removes in memory every key of the section (the first of its name)
    // whose name, as written, remove accepts, a key given twice each time;
    // saved with the other writes. A key written again afterwards stands
    // where its first line stood.
    void RemoveKeys(std::string_view section, const std::function<bool(std::string_view key)>& remove);
    // Forgets the writes not yet saved: the destructor saves nothing. The
    // object must not be written or saved afterwards.
    void DiscardChanges() { m_dirty = false; }
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The trimmed value of the key as it stands in the file; nothing when
    // the section or the key is absent.
    std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;

    // One line of a key given again, as the file holds it.
    struct SKeyLine {
        std::uint32_t line = 0;         // its number in the file, from 1
        std::string_view value;         // trimmed
        std::uint32_t sectionLine = 0;  // the line of its "[Name]" in a section given again; 0 in the first
    };
    // A key given more than once in the sections of one name, or given in
    // a section given again alone: the reader reads the first section of a
    // name alone, and there the first line of a key.
    struct SKeyGivenAgain {
        std::string_view section;       // as the first section of the name writes it
        std::uint32_t sectionLine = 0;  // where that section's "[Name]" stands
        std::string_view key;           // as its first line writes it
        bool firstRead = false;         // lines.front() is the line read; false: the first section does not give it
        std::vector<SKeyLine> lines;    // in the order of the file
    };
    // The most lines given again that KeysGivenAgain lists.
    static constexpr std::size_t kMostKeyLinesAgain = 10'000;
    // The keys of the text as read (writes aside) given again, in the order
    // of their first lines, with every line of each, but for the lines
    // given again past the first kMostKeyLinesAgain of the file
    // (KeyLinesAgainLeftOut). The texts stand in the object's own text:
    // they last as long as the object. Empty, and looked for at no cost,
    // where no key is given again.
    std::vector<SKeyGivenAgain> KeysGivenAgain() const;
    std::size_t KeyLinesAgainLeftOut() const { return m_keyLinesAgain - m_keysAgain.size(); }

    // Saves pending writes.
    void UpdateFile();
    // The text a save would write, the pending writes in it.
    std::string Text() const;

    // The general form of a float: at most 15 significant digits, trailing
    // zeros dropped; plain notation when the value is at least 1E-5 in
    // magnitude and has at most 15 digits before the decimal mark, otherwise
    // a mantissa with "E" and the exponent without plus sign or leading
    // zeros ("1E-7", "1.5E20"). '.' is the decimal mark. Zero is "0".
    static std::string FormatFloat(double value);
    // The text of FormatFloat's general form, in the fewest significant
    // digits from 15 to 17, that readsBack accepts once parsed: FormatFloat's
    // own where it does; else that of the double nearest value, one unit in
    // the last place at a time (up to 8), whose text does, for a reader that
    // converts the number (keV to eV) where no decimal of value itself gives
    // the double wanted; FormatFloat's form in 17 digits when none does.
    static std::string FormatFloatReadingBack(double value, const std::function<bool(double)>& readsBack);
    // Decimal integer with optional sign, or hexadecimal after "0x"/"0X"
    // (up to 8 digits, taken as the 32-bit pattern). Blanks around the text
    // are allowed. False when the text is not such a number.
    static bool ParseInteger(std::string_view text, int& value);
    // Optional sign, digits with one optional decimal mark ('.' or ','), an
    // optional exponent. False for anything else or a value out of range.
    static bool ParseFloat(std::string_view text, double& value);

private:
    static constexpr std::uint32_t kNoLine = 0xFFFFFFFF;
    // Marks the line of an index entry as a key written in memory: the rest
    // is its place in its section's added keys.
    static constexpr std::uint32_t kAddedKey = 0x80000000;

    // A key line written in memory.
    struct SAddedKey {
        std::string key;  // trimmed name
        std::string value;
        bool removed = false;
    };
    // The preamble (the lines before the first section) or a section. Its
    // lines in the file's text are [begin, end); those from keysEnd on are
    // blank, and the keys written in memory go before them.
    struct Section {
        std::string name;                // trimmed name of a section written in memory
        std::uint32_t header = kNoLine;  // where its "[Name]" line stands; kNoLine: written in memory
        std::uint32_t nameBegin = 0;     // where the trimmed name of a section read stands in the text
        std::uint32_t nameSize = 0;
        std::uint32_t begin = 0;
        std::uint32_t keysEnd = 0;
        std::uint32_t end = 0;
        std::vector<SAddedKey> added;
        bool blankAdded = false;   // an empty line written after all its lines
        bool keysIndexed = false;  // the first section of its name, whose keys are read
        bool removed = false;
        // Of a section given again: the number of the first of its name.
        std::uint32_t firstOfName = kNoLine;
    };
    // One line of the text.
    struct SLine {
        std::string_view text;     // as it stands, without its line end
        std::string_view trimmed;  // without blanks around it (and the byte order mark of the first line)
        std::uint32_t next = 0;    // where the line after it starts
    };

    // FormatFloat's general form in the given significant digits.
    static std::string GeneralForm(double value, int significantDigits);
    static std::string TextAcross(double value, int neighbours, int significantDigits);
    SLine LineAt(std::uint32_t offset) const;
    std::optional<std::uint32_t> FindSection(std::string_view section) const;
    const CIniKeyIndex::SEntry* FindKey(std::string_view section, std::string_view key) const;
    bool IsRemoved(const CIniKeyIndex::SEntry& entry) const;
    std::string_view SectionName(const Section& section) const;
    std::string_view KeyName(const CIniKeyIndex::SEntry& entry) const;
    void WriteValue(std::string_view section, std::string_view key, std::string value);
    std::uint32_t AddSection(std::string_view section);
    void Load();
    // Starts the section whose header line is line, at offset.
    void StartSection(std::uint32_t offset, const SLine& line);
    // Indexes the key of a line of the last section, when it is a key; a
    // key given again is noted.
    void IndexKeyLine(std::uint32_t offset, const SLine& line);
    // The number of the first section of the name of section number.
    std::uint32_t FirstOfName(std::uint32_t number) const;
    // Whether a save leaves out the key line at offset of section number:
    // another line of its key is the one read, and a write gave it.
    bool LeftOutOnSave(std::uint32_t number, std::uint32_t offset, const SLine& line) const;
    // Whether a save leaves out the whole section number: given again, with
    // nothing but blank lines and lines left out.
    bool SectionLeftOutOnSave(std::uint32_t number) const;
    void Save();
    void WriteText(std::ostream& os) const;

    std::string m_fileName;
    std::string m_textFrom;  // the file whose text was read
    std::string m_text;      // that file as it was read
    Section m_preamble;
    std::vector<Section> m_sections;
    // The first section of each name, by its number in m_sections (group
    // 0); a name whose sections are all removed leads to a removed one.
    // Look-ups take constant time whatever the names, so a file is read and
    // written in a time linear in its size.
    CIniKeyIndex m_sectionIndex;
    // The keys of the first section of each name, each first of its name.
    CIniKeyIndex m_keys;
    // Where a key line of the text stands -> its value written in memory.
    std::map<std::uint32_t, std::string> m_written;
    // Where the key lines of the text removed in memory stand.
    std::set<std::uint32_t> m_removedLines;
    // The key lines given again (KeysGivenAgain) by where they stand and
    // their section's number, the first kMostKeyLinesAgain of the file;
    // m_keyLinesAgain counts them all.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_keysAgain;
    std::size_t m_keyLinesAgain = 0;
    // The section that the last write went to, as the write named it.
    struct {
        std::string name;
        std::uint32_t number = kNoLine;
    } m_lastWritten;
    EFileKind m_kind;
    bool m_crlf = false;  // the file ends its lines with CR LF
    bool m_dirty = false;
    bool m_exactNumbers = false;
};
