#pragma once

#include "platform/EFileKind.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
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
//   is the one read and written;
// - a write replaces the key's value where it stands, appends a new key at
//   the end of its section and a new section at the end of the file; every
//   other line (other sections, keys, comments, blank lines) is kept as it
//   was, and the line ends of the file (CR LF or LF) are kept;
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
    // room for blanks and comments, and keeps the reading of any file within
    // a few hundred MB of memory.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

    // Loads the file when it exists. An existing file that cannot be read
    // raises CIniFileError "Unable to read <file>"; one larger than
    // kMaxFileBytes is refused before it is read, the message naming the
    // bound. kind: what a save promises (WriteWholeFile).
    explicit CIniFile(std::string fileName, EFileKind kind = EFileKind::Document);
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
    // Forgets the writes not yet saved: the destructor saves nothing. The
    // object must not be written or saved afterwards.
    void DiscardChanges() { m_dirty = false; }
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The trimmed value of the key as it stands in the file; nullptr when
    // the section or the key is absent. Valid until the next write.
    const std::string* FindValue(std::string_view section, std::string_view key) const;

    // Saves pending writes.
    void UpdateFile();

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
    struct Line {
        std::string text;   // the line as it stands in the file, without line end
        std::string key;    // trimmed key name; empty for a line that is no key
        std::string value;  // trimmed value of a key line
    };
    struct Section {
        std::string header;  // the "[Name]" line as it stands
        std::string name;    // trimmed name
        std::vector<Line> lines;
        // Lower-case key name -> index in lines of its first key line. A
        // new key is inserted before the trailing blank lines only, so the
        // index of a key line never moves.
        std::unordered_map<std::string, size_t> keys;
    };

    // FormatFloat's general form in the given significant digits.
    static std::string GeneralForm(double value, int significantDigits);
    const Section* FindSection(std::string_view section) const;
    Section* FindSection(std::string_view section);
    const Line* FindKey(std::string_view section, std::string_view key) const;
    void WriteValue(std::string_view section, std::string_view key, std::string value);
    void Load();
    // Adds one line of the file, without its line end; trimmed is its
    // text without blanks around it.
    void AddLine(const std::string& text, std::string_view trimmed);
    void Save();
    void IndexSections();
    static void IndexKey(Section& section, size_t line);

    std::string m_fileName;
    std::vector<Line> m_preamble;  // lines before the first section
    std::vector<Section> m_sections;
    // Lower-case section name -> index in m_sections of its first section:
    // look-ups take constant time, so a file is read and written in a time
    // linear in its size.
    std::unordered_map<std::string, size_t> m_sectionIndex;
    EFileKind m_kind;
    bool m_crlf = false;  // the file ends its lines with CR LF
    bool m_dirty = false;
    bool m_exactNumbers = false;
};
