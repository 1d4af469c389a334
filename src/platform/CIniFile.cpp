#include "platform/CIniFile.h"

#include "platform/WriteWholeFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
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

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The form a name is looked up by: trimmed, ASCII letters in lower case.
std::string LookupName(std::string_view name)
{
    name = Trim(name);
    std::string lower(name);
    for (char& c : lower)
        c = LowerAscii(c);
    return lower;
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

// The whole content of the file, or nothing when there is no file. Its size
// is looked at before anything is read (a FIFO does not block the open).
std::optional<std::string> ReadContent(const std::string& fileName)
{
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

}  // namespace

CIniFile::CIniFile(std::string fileName, EFileKind kind) : m_fileName(std::move(fileName)), m_kind(kind) { Load(); }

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

void CIniFile::Load()
{
    const std::optional<std::string> content = ReadContent(m_fileName);
    if (!content)
        return;
    size_t pos = 0;
    bool first = true;
    while (pos < content->size()) {
        size_t end = content->find('\n', pos);
        const size_t next = (end == std::string::npos) ? content->size() : end + 1;
        if (end == std::string::npos)
            end = content->size();
        std::string text = content->substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            if (first)
                m_crlf = true;
        }
        pos = next;

        std::string_view view = text;
        if (first && view.substr(0, 3) == "\xEF\xBB\xBF")
            view.remove_prefix(3);
        first = false;
        AddLine(text, Trim(view));
    }
    IndexSections();
}

void CIniFile::AddLine(const std::string& text, std::string_view trimmed)
{
    if (!trimmed.empty() && trimmed.front() == '[') {
        const size_t close = trimmed.find(']');
        const std::string_view name =
            trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        m_sections.push_back(Section{text, std::string(Trim(name)), {}, {}});
        return;
    }
    Line line{text, {}, {}};
    const size_t equal = trimmed.find('=');
    if (equal != std::string_view::npos && trimmed.front() != ';' && trimmed.front() != '#') {
        line.key = std::string(Trim(trimmed.substr(0, equal)));
        line.value = std::string(Trim(trimmed.substr(equal + 1)));
    }
    if (m_sections.empty()) {
        m_preamble.push_back(std::move(line));
    } else {
        Section& section = m_sections.back();
        section.lines.push_back(std::move(line));
        IndexKey(section, section.lines.size() - 1);
    }
}

void CIniFile::IndexSections()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.try_emplace(LookupName(m_sections[i].name), i);
}

void CIniFile::IndexKey(Section& section, size_t line)
{
    const std::string& key = section.lines[line].key;
    if (!key.empty())
        section.keys.try_emplace(LookupName(key), line);
}

void CIniFile::Save()
{
    m_dirty = false;
    const char* eol = m_crlf ? "\r\n" : "\n";
    std::string content;
    for (const Line& line : m_preamble)
        content.append(line.text).append(eol);
    for (const Section& section : m_sections) {
        content.append(section.header).append(eol);
        for (const Line& line : section.lines)
            content.append(line.text).append(eol);
    }

    // Whole or not at all: the file is either the old one or the new one.
    std::string reason;
    if (!WriteWholeFile(m_fileName, content, reason, m_kind))
        throw CIniFileError("Unable to write to " + m_fileName + ": " + reason);
}

void CIniFile::UpdateFile()
{
    if (m_dirty)
        Save();
}

const CIniFile::Section* CIniFile::FindSection(std::string_view section) const
{
    const auto found = m_sectionIndex.find(LookupName(section));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

CIniFile::Section* CIniFile::FindSection(std::string_view section)
{
    return const_cast<Section*>(static_cast<const CIniFile*>(this)->FindSection(section));
}

const CIniFile::Line* CIniFile::FindKey(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (s == nullptr)
        return nullptr;
    const auto found = s->keys.find(LookupName(key));
    return found == s->keys.end() ? nullptr : &s->lines[found->second];
}

const std::string* CIniFile::FindValue(std::string_view section, std::string_view key) const
{
    const Line* line = FindKey(section, key);
    return line ? &line->value : nullptr;
}

bool CIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool CIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindKey(section, key) != nullptr;
}

std::string CIniFile::ReadString(std::string_view section, std::string_view key, const std::string& fallback) const
{
    const Line* line = FindKey(section, key);
    return line ? line->value : fallback;
}

int CIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const
{
    const Line* line = FindKey(section, key);
    int value = 0;
    if (line && ParseInteger(line->value, value))
        return value;
    return fallback;
}

bool CIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double CIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const
{
    const Line* line = FindKey(section, key);
    double value = 0.0;
    if (line && ParseFloat(line->value, value))
        return value;
    return fallback;
}

void CIniFile::WriteValue(std::string_view section, std::string_view key, std::string value)
{
    m_dirty = true;
    const std::string name(Trim(key));
    Section* s = FindSection(section);
    if (s == nullptr) {
        // A new section goes to the end of the file, after an empty line
        // when the file holds anything.
        std::vector<Line>& last = m_sections.empty() ? m_preamble : m_sections.back().lines;
        const bool fileEmpty = m_preamble.empty() && m_sections.empty();
        if (!fileEmpty && !(last.size() && Trim(last.back().text).empty()))
            last.push_back(Line{});
        const std::string sectionName(Trim(section));
        m_sections.push_back(Section{"[" + sectionName + "]", sectionName, {}, {}});
        m_sectionIndex.try_emplace(LookupName(sectionName), m_sections.size() - 1);
        s = &m_sections.back();
    }
    const auto found = s->keys.find(LookupName(name));
    if (found != s->keys.end()) {
        Line& line = s->lines[found->second];
        line.text = line.key + "=" + value;
        line.value = std::move(value);
        return;
    }
    // A new key goes after the last line of the section that is not blank.
    size_t at = s->lines.size();
    while (at > 0 && Trim(s->lines[at - 1].text).empty())
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), Line{name + "=" + value, name, value});
    IndexKey(*s, at);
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
    const std::string name = LookupName(section);
    const size_t before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) { return LookupName(s.name) == name; });
    if (m_sections.size() != before) {
        IndexSections();
        m_dirty = true;
    }
}

std::string CIniFile::FormatFloat(double value) { return GeneralForm(value, 15); }

std::string CIniFile::FormatFloatReadingBack(double value, const std::function<bool(double)>& readsBack)
{
    if (!std::isfinite(value))
        return FormatFloat(value);
    constexpr int kNeighbours = 8;
    double above = value;
    double below = value;
    for (int k = 0; k <= kNeighbours; ++k) {
        for (const double candidate : {above, below}) {
            for (int digits = 15; digits <= 17; ++digits) {
                std::string text = GeneralForm(candidate, digits);
                double parsed = 0.0;
                if (ParseFloat(text, parsed) && readsBack(parsed))
                    return text;
            }
            if (k == 0)
                break;
        }
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    }
    return GeneralForm(value, 17);
}

std::string CIniFile::GeneralForm(double value, int significantDigits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    // The significant digits: d.ddd...de[+-]x
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significantDigits - 1);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    if (exponent < 15 && magnitude >= 1e-5) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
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
    std::string normal;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normal.push_back('-');
        ++i;
    }
    int digits = 0;
    bool mark = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            normal.push_back(c);
            ++digits;
        } else if ((c == '.' || c == ',') && !mark) {
            normal.push_back('.');
            mark = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal.push_back(text[i++]);
        int exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits)
            normal.push_back(text[i]);
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    double parsed = 0.0;
    const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
    if (r.ec != std::errc() || r.ptr != normal.data() + normal.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
