#include "results/CResultTextFile.h"

#include "data/SDistribution2D.h"
#include "data/TextStreamWriter.h"
#include "platform/WriteWholeFile.h"

#include <charconv>
#include <ostream>

CResultTextFile& CResultTextFile::Cell(double value)
{
    Value(value);
    m_text += '\t';
    return *this;
}

CResultTextFile& CResultTextFile::Cell(std::string_view text)
{
    m_text += text;
    m_text += '\t';
    return *this;
}

CResultTextFile& CResultTextFile::Value(double value)
{
    char buffer[kFormattedDoubleSize];
    m_text.append(buffer, FormatDoubleTo(buffer, value));
    return *this;
}

CResultTextFile& CResultTextFile::Value(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr);
    return *this;
}

CResultTextFile& CResultTextFile::Text(std::string_view text)
{
    m_text += text;
    return *this;
}

CResultTextFile& CResultTextFile::EndLine()
{
    m_text += '\n';
    if (m_file != nullptr && m_text.size() >= BlockBytes)
        PassOn();
    return *this;
}

CResultTextFile& CResultTextFile::Line(std::string_view text)
{
    m_text += text;
    return EndLine();
}

CResultTextFile& CResultTextFile::Labelled(std::string_view label, double value)
{
    m_text += label;
    m_text += '\t';
    return Value(value).EndLine();
}

CResultTextFile& CResultTextFile::Labelled(std::string_view label, std::int32_t value)
{
    m_text += label;
    m_text += '\t';
    return Value(value).EndLine();
}

CResultTextFile& CResultTextFile::Labelled(std::string_view label, std::string_view text)
{
    m_text += label;
    m_text += '\t';
    return Line(text);
}

CResultTextFile& CResultTextFile::Header(const std::vector<std::string_view>& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0)
            m_text += '\t';
        m_text += names[i];
    }
    return EndLine();
}

std::vector<std::string> CResultTextFile::PositionCells(const SDistribution2D& grid)
{
    std::vector<std::string> cells;
    for (int i = 0; i + 1 < grid.m_count; ++i) {
        char buffer[kFormattedDoubleSize + 1];
        char* end = FormatDoubleTo(buffer, grid.m_position[i]);
        *end++ = '\t';
        cells.emplace_back(buffer, end);
    }
    return cells;
}

CResultTextFile& CResultTextFile::GridRows(const SDistribution2D& grid)
{
    const std::vector<std::string> positions = PositionCells(grid);
    for (int i = 0; i + 1 < grid.m_count; ++i)
        for (int j = 0; j + 1 < grid.m_count; ++j) {
            m_text += positions[static_cast<std::size_t>(i)];
            m_text += positions[static_cast<std::size_t>(j)];
            Cell(grid.m_value[i][j]).Cell(3.0 * grid.m_error[i][j]).EndLine();
        }
    return *this;
}

void CResultTextFile::PassOn()
{
    m_file->write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
    m_text.clear();
}

void CResultTextFile::Write(const std::string& path, const std::function<void(CResultTextFile&)>& write,
                            SFailedFiles& failed)
{
    std::string reason;
    const bool written = WriteWholeFile(
        path,
        [&write](std::ostream& out) {
            CResultTextFile file;
            file.m_text.reserve(BlockBytes + BlockBytes / 4);
            file.m_file = &out;
            write(file);
            file.PassOn();
        },
        reason, EFileKind::Result);
    if (!written)
        failed.Add(path, reason);
}

void CResultTextFile::Save(const std::string& path, SFailedFiles& failed) const
{
    std::string reason;
    if (!WriteWholeFile(path, m_text, reason, EFileKind::Result))
        failed.Add(path, reason);
}

void CResultTextFile::SaveIn(int folder, const std::string& folderPath, const std::string& name,
                             SFailedFiles& failed) const
{
    std::string reason;
    if (!WriteWholeFileIn(folder, name, m_text, reason, EFileKind::Result))
        failed.Add(folderPath + name, reason);
}
