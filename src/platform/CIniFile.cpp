#include "platform/CIniFile.h"

#include "platform/CNameHash.h"
#include "platform/WriteWholeFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <locale>
#include <ostream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string OneLine(std::string_view value)
{
    std::string text(value);
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

CIniFileError TooLarge(const std::string& fileName, std::uintmax_t size)
{
    return CIniFileError("Unable to read " + fileName + ": it is larger (" + std::to_string(size)
                         + " bytes) than any configuration file needs to be (at most "
                         + std::to_string(CIniFile::kMaxFileBytes) + " bytes, 64 MiB)");
}

// Up to kMaxFileBytes + 1 bytes of the open file: one more than the bound
// tells a file that grew past it since its size was looked at.
std::string ReadBounded(int descriptor, const std::string& fileName, std::size_t size)
{
    std::string content(std::min<std::uintmax_t>(size, CIniFile::kMaxFileBytes) + 1, '\0');
    std::size_t length = 0;
    while (length < content.size()) {
        const ssize_t got = ::read(descriptor, content.data() + length, content.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CIniFileError("Unable to read " + fileName + ": " + std::strerror(errno));
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
        if (length == content.size() && length <= CIniFile::kMaxFileBytes)
            content.resize(std::min<std::uintmax_t>(content.size() * 2, CIniFile::kMaxFileBytes + 1));
    }
    if (length > CIniFile::kMaxFileBytes)
        throw TooLarge(fileName, length);
    content.resize(length);
    return content;
}

// How many digits the mantissa of a number in scientific form holds.
size_t SignificantDigits(const char* begin, const char* end)
{
    size_t count = 0;
    for (const char* c = begin; c != end && *c != 'e'; ++c)
        count += *c >= '0' && *c <= '9' ? 1 : 0;
    return count;
}

// The significant digits of a number (the first not 0, trailing zeros
// dropped) times ten to exponent, laid out in the general form: plain where
// the number is at least 1E-5 in magnitude (large enough) and has at most 15
// digits before the decimal mark, otherwise a mantissa with "E".
std::string Laid(bool negative, std::string_view digits, int exponent, bool largeEnough)
{
    char out[96];
    char* at = out;
    const auto put = [&at](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
    if (negative)
        put("-");
    if (exponent < 15 && largeEnough) {
        if (exponent < 0) {
            put("0.");
            at = std::fill_n(at, -exponent - 1, '0');
            put(digits);
        } else if (const size_t whole = static_cast<size_t>(exponent) + 1; digits.size() <= whole) {
            put(digits);
            at = std::fill_n(at, whole - digits.size(), '0');
        } else {
            put(digits.substr(0, whole));
            put(".");
            put(digits.substr(whole));
        }
    } else {
        put(digits.substr(0, 1));
        if (digits.size() > 1) {
            put(".");
            put(digits.substr(1));
        }
        put("E");
        at = std::to_chars(at, out + sizeof out, exponent).ptr;
    }
    return std::string(out, at);
}

// The whole content of the file, or nothing when there is no file. Its size
// is looked at before anything is read (a FIFO does not block the open).
std::optional<std::string> ReadContent(const std::string& fileName)
{
    // A file of no name is held in memory alone.
    if (fileName.empty())
        return std::nullopt;
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw CIniFileError("Unable to read " + fileName);
    }
    struct stat status = {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const std::uintmax_t size = regular ? static_cast<std::uintmax_t>(status.st_size) : 0;
    std::optional<std::string> content;
    try {
        if (!regular)
            throw CIniFileError("Unable to read " + fileName);
        if (size > CIniFile::kMaxFileBytes)
            throw TooLarge(fileName, size);
        content = ReadBounded(descriptor, fileName, static_cast<std::size_t>(size));
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    ::close(descriptor);
    return content;
}

CIniFileError TooMany(const std::string& fileName, const char* what, std::size_t bound)
{
    return CIniFileError("Unable to read " + fileName + ": it holds more " + what + " than any configuration file ("
                         + "at most " + std::to_string(bound) + ")");
}

bool IsHeader(std::string_view trimmed) { return !trimmed.empty() && trimmed.front() == '['; }

// The name of a "[Name]" line: up to the first ']', or to the end of the
// line without one.
std::string_view HeaderName(std::string_view trimmed)
{
    const size_t close = trimmed.find(']');
    return Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// Whether a line that is no header is a key ("Key=Value", not a comment);
// key and value then hold its parts, trimmed.
bool SplitKey(std::string_view trimmed, std::string_view& key, std::string_view& value)
{
    const size_t equal = trimmed.find('=');
    if (equal == std::string_view::npos || trimmed.front() == ';' || trimmed.front() == '#')
        return false;
    key = Trim(trimmed.substr(0, equal));
    value = Trim(trimmed.substr(equal + 1));
    return true;
}

// Lines into a stream through a buffer of about a MB, each ended alike.
class LineWriter
{
public:
    LineWriter(std::ostream& os, const char* eol) : m_os(os), m_eol(eol) {}
    ~LineWriter() { Flush(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void Line(std::string_view a, std::string_view b = {}, std::string_view c = {})
    {
        m_buffer.append(a).append(b).append(c).append(m_eol);
        if (m_buffer.size() >= (std::size_t{1} << 20))
            Flush();
    }
    void Flush()
    {
        m_os.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    std::ostream& m_os;
    const char* m_eol;
    std::string m_buffer;
};
}  // namespace

CIniFile::CIniFile(std::string fileName, EFileKind kind) : CIniFile(fileName, fileName, kind) {}

CIniFile::CIniFile(std::string fileName, std::string textFrom, EFileKind kind)
    : m_fileName(std::move(fileName)),
      m_textFrom(std::move(textFrom)),
      m_sectionIndex([this](const CIniKeyIndex::SEntry& e) { return SectionName(m_sections[e.ref]); }),
      m_keys([this](const CIniKeyIndex::SEntry& e) { return KeyName(e); }),
      m_kind(kind)
{
    Load();
    // The file saved is not the one read: a save replaces it.
    m_dirty = m_textFrom != m_fileName;
}

CIniFile::~CIniFile()
{
    if (!m_dirty)
        return;
    try {
        Save();
    } catch (...) {
        // Reported by UpdateFile to callers that reach it.
    }
}

CIniFile::SLine CIniFile::LineAt(std::uint32_t offset) const
{
    const std::string_view text(m_text);
    size_t end = text.find('\n', offset);
    SLine line;
    line.next = static_cast<std::uint32_t>(end == std::string_view::npos ? text.size() : end + 1);
    if (end == std::string_view::npos)
        end = text.size();
    line.text = text.substr(offset, end - offset);
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.remove_suffix(1);
    std::string_view view = line.text;
    if (offset == 0 && view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3);
    line.trimmed = Trim(view);
    return line;
}

void CIniFile::Load()
{
    std::optional<std::string> content = ReadContent(m_textFrom);
    if (!content)
        return;
    m_text = std::move(*content);
    const auto size = static_cast<std::uint32_t>(m_text.size());
    for (std::uint32_t offset = 0; offset < size;) {
        const SLine line = LineAt(offset);
        if (offset == 0)
            m_crlf = line.text.size() < line.next && m_text[line.text.size()] == '\r';
        if (IsHeader(line.trimmed)) {
            StartSection(offset, line);
        } else {
            Section& section = m_sections.empty() ? m_preamble : m_sections.back();
            if (!Trim(line.text).empty())
                section.keysEnd = line.next;
            IndexKeyLine(offset, line);
        }
        offset = line.next;
    }
    (m_sections.empty() ? m_preamble : m_sections.back()).end = size;
}

void CIniFile::StartSection(std::uint32_t offset, const SLine& line)
{
    if (m_sections.size() == kMaxSections)
        throw TooMany(m_textFrom, "sections", kMaxSections);
    (m_sections.empty() ? m_preamble : m_sections.back()).end = offset;
    // The name stays in the text: a header line of the whole file's size
    // costs nothing more.
    const std::string_view name = HeaderName(line.trimmed);
    Section& section = m_sections.emplace_back();
    section.header = offset;
    section.nameBegin = static_cast<std::uint32_t>(name.data() - m_text.data());
    section.nameSize = static_cast<std::uint32_t>(name.size());
    section.begin = section.keysEnd = line.next;
    section.keysIndexed = m_sectionIndex.Insert({0, static_cast<std::uint32_t>(m_sections.size() - 1)});
    if (!section.keysIndexed)
        section.firstOfName = m_sectionIndex.Find(0, name)->ref;
}

void CIniFile::IndexKeyLine(std::uint32_t offset, const SLine& line)
{
    // Only the first section of a name is read or written.
    if (m_sections.empty())
        return;
    const auto number = static_cast<std::uint32_t>(m_sections.size() - 1);
    std::string_view key;
    std::string_view value;
    if (!SplitKey(line.trimmed, key, value) || key.empty())
        return;
    if (m_sections.back().keysIndexed && m_keys.Insert({number, offset})) {
        if (m_keys.Size() > kMaxKeys)
            throw TooMany(m_textFrom, "keys", kMaxKeys);
        return;
    }
    // Given again in its section, or in a section given again: never read.
    ++m_keyLinesAgain;
    if (m_keysAgain.size() < kMostKeyLinesAgain)
        m_keysAgain.emplace_back(offset, number);
}

std::uint32_t CIniFile::FirstOfName(std::uint32_t number) const
{
    const std::uint32_t first = m_sections[number].firstOfName;
    return first == kNoLine ? number : first;
}

bool CIniFile::LeftOutOnSave(std::uint32_t number, std::uint32_t offset, const SLine& line) const
{
    std::string_view key;
    std::string_view value;
    if (number == kNoLine || !SplitKey(line.trimmed, key, value) || key.empty())
        return false;
    const std::uint32_t first = FirstOfName(number);
    const CIniKeyIndex::SEntry* entry = m_keys.Find(first, key);
    if (entry == nullptr || entry->ref == offset || m_sections[first].removed || IsRemoved(*entry))
        return false;
    return (entry->ref & kAddedKey) != 0 || m_written.count(entry->ref) != 0;
}

bool CIniFile::SectionLeftOutOnSave(std::uint32_t number) const
{
    const Section& s = m_sections[number];
    if (s.firstOfName == kNoLine)
        return false;
    for (std::uint32_t offset = s.begin; offset < s.end;) {
        const SLine line = LineAt(offset);
        if (!line.trimmed.empty() && !LeftOutOnSave(number, offset, line))
            return false;
        offset = line.next;
    }
    return true;
}

std::string_view CIniFile::SectionName(const Section& section) const
{
    if (section.header == kNoLine)
        return section.name;
    return std::string_view(m_text).substr(section.nameBegin, section.nameSize);
}

std::string_view CIniFile::KeyName(const CIniKeyIndex::SEntry& entry) const
{
    if (entry.ref & kAddedKey)
        return m_sections[entry.group].added[entry.ref & ~kAddedKey].key;
    // Up to its '=' alone: the value after it may be the file's size long,
    // and a key given again is compared with it once a line.
    std::string_view text = std::string_view(m_text).substr(entry.ref);
    text = text.substr(0, text.find('='));
    if (entry.ref == 0 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return Trim(text);
}

void CIniFile::Save()
{
    m_dirty = false;
    // Whole or not at all: the file is either the old one or the new one.
    std::string reason;
    if (!WriteWholeFile(
            m_fileName, [this](std::ostream& os) { WriteText(os); }, reason, m_kind))
        throw CIniFileError("Unable to write to " + m_fileName + ": " + reason);
}

std::string CIniFile::Text() const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    WriteText(text);
    return std::move(text).str();
}

// Every line as read, each key written in memory in its place, every line
// ended as the file's first.
void CIniFile::WriteText(std::ostream& os) const
{
    LineWriter out(os, m_crlf ? "\r\n" : "\n");
    auto written = m_written.begin();
    // The lines of keys given again are looked at only where there are any.
    const bool again = m_keyLinesAgain != 0;
    std::uint32_t number = kNoLine;
    const auto lines = [&](std::uint32_t begin, std::uint32_t end) {
        for (std::uint32_t offset = begin; offset < end;) {
            const SLine line = LineAt(offset);
            if (written != m_written.end() && written->first == offset) {
                std::string_view key;
                std::string_view value;
                SplitKey(line.trimmed, key, value);
                out.Line(key, "=", (written++)->second);
            } else if ((m_removedLines.empty() || m_removedLines.count(offset) == 0)
                       && !(again && LeftOutOnSave(number, offset, line))) {
                out.Line(line.text);
            }
            offset = line.next;
        }
    };
    const auto section = [&](const Section& s) {
        lines(s.begin, s.keysEnd);
        for (const SAddedKey& added : s.added)
            if (!added.removed)
                out.Line(added.key, "=", added.value);
        lines(s.keysEnd, s.end);
        if (s.blankAdded)
            out.Line({});
    };
    section(m_preamble);
    for (number = 0; number < m_sections.size(); ++number) {
        const Section& s = m_sections[number];
        written = m_written.lower_bound(s.begin);
        if (s.removed || (again && SectionLeftOutOnSave(number)))
            continue;
        if (s.header == kNoLine)
            out.Line("[", s.name, "]");
        else
            out.Line(LineAt(s.header).text);
        section(s);
    }
}

namespace {

// The number of the line at each offset (sorted, each once), from 1.
std::vector<std::pair<std::uint32_t, std::uint32_t>> LineNumbers(std::string_view text,
                                                                 std::vector<std::uint32_t> offsets)
{
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> numbers;
    std::uint32_t line = 1;
    std::uint32_t counted = 0;
    for (const std::uint32_t offset : offsets) {
        line += static_cast<std::uint32_t>(std::count(text.begin() + counted, text.begin() + offset, '\n'));
        counted = offset;
        numbers.emplace_back(offset, line);
    }
    return numbers;
}

}  // namespace

std::vector<CIniFile::SKeyGivenAgain> CIniFile::KeysGivenAgain() const
{
    std::vector<SKeyGivenAgain> keys;
    // Each key by its line read, or by its first section and its name where
    // that section does not give it.
    std::map<std::uint32_t, std::size_t> byLine;
    std::map<std::pair<std::uint32_t, std::string>, std::size_t> byName;
    for (const auto& [offset, number] : m_keysAgain) {
        std::string_view key;
        std::string_view value;
        SplitKey(LineAt(offset).trimmed, key, value);
        const std::uint32_t first = FirstOfName(number);
        const CIniKeyIndex::SEntry* entry = m_keys.Find(first, key);
        const bool read = entry != nullptr && (entry->ref & kAddedKey) == 0;
        const std::size_t index =
            read ? byLine.try_emplace(entry->ref, keys.size()).first->second
                 : byName.try_emplace({first, CNameHash::Folded(key)}, keys.size()).first->second;
        if (index == keys.size()) {
            SKeyGivenAgain& added = keys.emplace_back();
            added.section = SectionName(m_sections[first]);
            added.sectionLine = m_sections[first].header;
            added.key = key;
            added.firstRead = read;
            if (read) {
                std::string_view readValue;
                SplitKey(LineAt(entry->ref).trimmed, added.key, readValue);
                added.lines.push_back({entry->ref, readValue, 0});
            }
        }
        keys[index].lines.push_back({offset, value, number == first ? 0 : m_sections[number].header});
    }
    // Offsets into line numbers, in one pass over the text.
    std::vector<std::uint32_t> offsets;
    for (const SKeyGivenAgain& key : keys) {
        offsets.push_back(key.sectionLine);
        for (const SKeyLine& line : key.lines)
            offsets.insert(offsets.end(), {line.line, line.sectionLine});
    }
    const auto numbers = LineNumbers(m_text, std::move(offsets));
    const auto numberOf = [&numbers](std::uint32_t& offset) {
        offset = std::lower_bound(numbers.begin(), numbers.end(), std::make_pair(offset, std::uint32_t{0}))->second;
    };
    for (SKeyGivenAgain& key : keys) {
        numberOf(key.sectionLine);
        for (SKeyLine& line : key.lines) {
            numberOf(line.line);
            if (line.sectionLine != 0)
                numberOf(line.sectionLine);
        }
    }
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.lines[0].line < b.lines[0].line; });
    return keys;
}

void CIniFile::UpdateFile()
{
    if (m_dirty)
        Save();
}

std::optional<std::uint32_t> CIniFile::FindSection(std::string_view section) const
{
    const CIniKeyIndex::SEntry* found = m_sectionIndex.Find(0, Trim(section));
    if (found == nullptr || m_sections[found->ref].removed)
        return std::nullopt;
    return found->ref;
}

const CIniKeyIndex::SEntry* CIniFile::FindKey(std::string_view section, std::string_view key) const
{
    const std::optional<std::uint32_t> s = FindSection(section);
    const CIniKeyIndex::SEntry* entry = s ? m_keys.Find(*s, Trim(key)) : nullptr;
    return entry != nullptr && IsRemoved(*entry) ? nullptr : entry;
}

bool CIniFile::IsRemoved(const CIniKeyIndex::SEntry& entry) const
{
    if (entry.ref & kAddedKey)
        return m_sections[entry.group].added[entry.ref & ~kAddedKey].removed;
    return m_removedLines.count(entry.ref) != 0;
}

std::optional<std::string> CIniFile::FindValue(std::string_view section, std::string_view key) const
{
    const CIniKeyIndex::SEntry* entry = FindKey(section, key);
    if (entry == nullptr)
        return std::nullopt;
    if (entry->ref & kAddedKey)
        return m_sections[entry->group].added[entry->ref & ~kAddedKey].value;
    if (const auto written = m_written.find(entry->ref); written != m_written.end())
        return written->second;
    std::string_view name;
    std::string_view value;
    SplitKey(LineAt(entry->ref).trimmed, name, value);
    return std::string(value);
}

bool CIniFile::SectionExists(std::string_view section) const { return FindSection(section).has_value(); }

bool CIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindKey(section, key) != nullptr;
}

std::string CIniFile::ReadString(std::string_view section, std::string_view key, const std::string& fallback) const
{
    std::optional<std::string> value = FindValue(section, key);
    return value ? std::move(*value) : fallback;
}

int CIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const
{
    const std::optional<std::string> text = FindValue(section, key);
    int value = 0;
    if (text && ParseInteger(*text, value))
        return value;
    return fallback;
}

bool CIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double CIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const
{
    const std::optional<std::string> text = FindValue(section, key);
    double value = 0.0;
    if (text && ParseFloat(*text, value))
        return value;
    return fallback;
}

// A new section goes to the end of the file, after an empty line when the
// file holds anything and its last line is not blank.
std::uint32_t CIniFile::AddSection(std::string_view section)
{
    Section* last = &m_preamble;
    for (auto s = m_sections.rbegin(); s != m_sections.rend() && last == &m_preamble; ++s)
        if (!s->removed)
            last = &*s;
    const bool lastBlank = last->blankAdded || last->keysEnd < last->end;
    const bool fileEmpty = last == &m_preamble && m_preamble.begin == m_preamble.end && !m_preamble.blankAdded;
    if (!fileEmpty && !lastBlank)
        last->blankAdded = true;
    Section added;
    added.name = std::string(Trim(section));
    const auto number = static_cast<std::uint32_t>(m_sections.size());
    m_sections.push_back(std::move(added));
    m_sectionIndex.Put({0, number});
    return number;
}

void CIniFile::WriteValue(std::string_view section, std::string_view key, std::string value)
{
    m_dirty = true;
    // Most writes go to the section of the write before, named alike.
    if (m_lastWritten.number == kNoLine || section != m_lastWritten.name
        || m_sections[m_lastWritten.number].removed) {
        const std::optional<std::uint32_t> found = FindSection(section);
        m_lastWritten.number = found ? *found : AddSection(section);
        m_lastWritten.name.assign(section);
    }
    const std::uint32_t number = m_lastWritten.number;
    if (const CIniKeyIndex::SEntry* entry = m_keys.Find(number, Trim(key))) {
        if (entry->ref & kAddedKey) {
            SAddedKey& added = m_sections[number].added[entry->ref & ~kAddedKey];
            added.value = std::move(value);
            added.removed = false;
        } else {
            m_written[entry->ref] = std::move(value);
            m_removedLines.erase(entry->ref);
        }
        return;
    }
    // A new key goes after the last line of the section that is not blank.
    std::vector<SAddedKey>& added = m_sections[number].added;
    added.push_back({std::string(Trim(key)), std::move(value)});
    if (!added.back().key.empty())
        m_keys.Insert({number, kAddedKey | static_cast<std::uint32_t>(added.size() - 1)});
}

void CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    WriteValue(section, key, std::string(Trim(OneLine(value))));
}

void CIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteValue(section, key, std::to_string(value));
}

void CIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteValue(section, key, value ? "1" : "0");
}

void CIniFile::WriteFloat(std::string_view section, std::string_view key, double value)
{
    WriteValue(section, key, FormatFloat(value));
}

void CIniFile::WriteFloatReadingBack(std::string_view section, std::string_view key, double value,
                                     const std::function<bool(double)>& readsBack)
{
    WriteValue(section, key, m_exactNumbers ? FormatFloatReadingBack(value, readsBack) : FormatFloat(value));
}

void CIniFile::EraseSection(std::string_view section)
{
    if (!SectionExists(section))
        return;
    RemoveSection(section);
    Save();
}

void CIniFile::RemoveSection(std::string_view section)
{
    // The index keeps leading to the first of them, now removed.
    const std::string_view name = Trim(section);
    for (Section& s : m_sections) {
        if (!s.removed && CNameHash::SameName(SectionName(s), name)) {
            s.removed = true;
            m_dirty = true;
        }
    }
}

void CIniFile::RemoveSections(const std::function<bool(std::string_view section)>& remove)
{
    for (Section& s : m_sections) {
        if (!s.removed && remove(SectionName(s))) {
            s.removed = true;
            m_dirty = true;
        }
    }
}

void CIniFile::RemoveKeys(std::string_view section, const std::function<bool(std::string_view key)>& remove)
{
    const std::optional<std::uint32_t> number = FindSection(section);
    if (!number)
        return;
    Section& s = m_sections[*number];
    for (std::uint32_t offset = s.begin; offset < s.end;) {
        const SLine line = LineAt(offset);
        std::string_view key;
        std::string_view value;
        if (SplitKey(line.trimmed, key, value) && !key.empty() && remove(key)
            && m_removedLines.insert(offset).second) {
            m_written.erase(offset);
            m_dirty = true;
        }
        offset = line.next;
    }
    for (SAddedKey& added : s.added)
        if (!added.removed && !added.key.empty() && remove(added.key)) {
            added.removed = true;
            m_dirty = true;
        }
}

std::string CIniFile::FormatFloat(double value) { return GeneralForm(value, 15); }

std::string CIniFile::FormatFloatReadingBack(double value, const std::function<bool(double)>& readsBack)
{
    if (!std::isfinite(value))
        return FormatFloat(value);
    const auto reads = [&readsBack](const std::string& text) {
        double parsed = 0.0;
        return ParseFloat(text, parsed) && readsBack(parsed);
    };
    // Value's own text, in the fewest digits that read back.
    std::string own[3];
    for (int digits = 15; digits <= 17; ++digits) {
        own[digits - 15] = GeneralForm(value, digits);
        if (reads(own[digits - 15]))
            return own[digits - 15];
    }
    // Then its neighbours, the nearest first. Their texts in 15 or 16 digits
    // are most often value's own, which did not read back: where the
    // farthest neighbours on both sides give value's own text, every one
    // between gives it too (rounding keeps the order), and none is formed.
    // A text in 17 digits reads as the very double it was formed of, which
    // is asked before its text is formed.
    constexpr int kNeighbours = 8;
    const bool ownAcross[2] = {TextAcross(value, kNeighbours, 15) == own[0],
                               TextAcross(value, kNeighbours, 16) == own[1]};
    double above = value;
    double below = value;
    for (int k = 1; k <= kNeighbours; ++k) {
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
        for (const double candidate : {above, below}) {
            for (int digits = 15; digits <= 16; ++digits) {
                if (ownAcross[digits - 15])
                    continue;
                std::string text = GeneralForm(candidate, digits);
                if (text != own[digits - 15] && reads(text))
                    return text;
            }
            if (std::isfinite(candidate) && readsBack(candidate))
                return GeneralForm(candidate, 17);
        }
    }
    return own[2];
}

// The text in that many digits that the doubles up to neighbours units in
// the last place from value on both sides share; empty where they differ.
std::string CIniFile::TextAcross(double value, int neighbours, int significantDigits)
{
    double above = value;
    double below = value;
    for (int k = 0; k < neighbours; ++k) {
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    }
    std::string text = GeneralForm(above, significantDigits);
    return text == GeneralForm(below, significantDigits) ? text : std::string();
}

std::string CIniFile::GeneralForm(double value, int significantDigits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    // The significant digits: d.ddd...de[+-]x. A double that some decimal
    // of at most 15 digits gives back is given back by its rounding to 15
    // digits too (DBL_DIG, for a double of full precision, not a subnormal
    // one): the shortest such decimal, found first (the quicker way), is
    // that rounding where 15 digits are asked for.
    char scientific[64];
    auto result = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    if (significantDigits != 15 || !(std::fabs(value) >= std::numeric_limits<double>::min())
        || SignificantDigits(scientific, result.ptr) > 15)
        result = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific,
                               significantDigits - 1);
    const std::string_view text(scientific, static_cast<size_t>(result.ptr - scientific));
    const size_t e = text.find('e');
    char digits[64];
    size_t count = 0;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits[count++] = c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return Laid(text.front() == '-', std::string_view(digits, count), exponent, std::fabs(value) >= 1e-5);
}

bool CIniFile::ParseInteger(std::string_view text, int& value)
{
    text = Trim(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view hex = text.substr(2);
        if (hex.size() > 8)
            return false;
        std::uint32_t bits = 0;
        const auto r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        if (r.ec != std::errc() || r.ptr != hex.data() + hex.size())
            return false;
        value = static_cast<int>(bits);
        return true;
    }
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    int parsed = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

bool CIniFile::ParseFloat(std::string_view text, double& value)
{
    text = Trim(text);
    // The number with '.' as its mark, never longer than the text: on the
    // stack for the numbers of a file, on the heap for longer texts.
    char small[64];
    std::string large;
    if (text.size() > sizeof small)
        large.resize(text.size());
    char* const normalBegin = text.size() > sizeof small ? large.data() : small;
    char* normalEnd = normalBegin;
    const auto push = [&normalEnd](char c) { *normalEnd++ = c; };
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            push('-');
        ++i;
    }
    int digits = 0;
    bool mark = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            push(c);
            ++digits;
        } else if ((c == '.' || c == ',') && !mark) {
            push('.');
            mark = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        push('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            push(text[i++]);
        int exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits)
            push(text[i]);
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    double parsed = 0.0;
    const auto r = std::from_chars(normalBegin, normalEnd, parsed);
    if (r.ec != std::errc() || r.ptr != normalEnd || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
