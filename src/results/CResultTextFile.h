#pragma once

#include "results/SFailedFiles.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct SDistribution2D;

// The text of one result file, built in memory and written in one go, or,
// for a table whose rows grow with channel counts (Write), passed on to its
// file a block of lines at a time as it is formed. Numbers are written
// independently of the locale: doubles in the general form with six
// significant digits, integers in decimal. Lines end with a line feed.
class CResultTextFile
{
public:
    // What Write holds of a text at most, beside the line under way.
    static constexpr std::size_t BlockBytes = 64 * 1024;

    // Forms the text of the file at path with write and writes it there whole
    // or not at all (WriteWholeFile): each block of BlockBytes goes to the
    // file as the lines that end it are formed, so that a table of millions
    // of rows takes no more memory than a block. When the file cannot be
    // written, none is left (and an old one stays) and its path is added to
    // failed with the cause.
    static void Write(const std::string& path, const std::function<void(CResultTextFile&)>& write,
                      SFailedFiles& failed);

    // A value followed by a tab (a table cell).
    CResultTextFile& Cell(double value);
    CResultTextFile& Cell(std::string_view text);
    // A value or text with nothing after it.
    CResultTextFile& Value(double value);
    CResultTextFile& Value(std::int32_t value);
    CResultTextFile& Text(std::string_view text);
    CResultTextFile& EndLine();
    // Text and the line end.
    CResultTextFile& Line(std::string_view text = {});
    // Label, tab, value and the line end.
    CResultTextFile& Labelled(std::string_view label, double value);
    CResultTextFile& Labelled(std::string_view label, std::int32_t value);
    CResultTextFile& Labelled(std::string_view label, std::string_view text);
    // Names joined by single tabs, without a tab after the last, and the line end.
    CResultTextFile& Header(const std::vector<std::string_view>& names);

    // One row per cell inside the range of an x-y grid, x channel outermost:
    // x, y, value and three times the error, each followed by a tab.
    CResultTextFile& GridRows(const SDistribution2D& grid);
    // The positions of a grid inside its range as cells, each followed by a
    // tab: formatted once for the rows that repeat them.
    static std::vector<std::string> PositionCells(const SDistribution2D& grid);

    // The text formed and not yet passed on to a file: the whole text, but
    // inside Write.
    const std::string& GetText() const { return m_text; }

    // Writes the text into the file at path, whole or not at all: when the
    // file cannot be written, none is left (and an old one stays) and its
    // path is added to failed with the cause.
    void Save(const std::string& path, SFailedFiles& failed) const;
    // The same for the file name in a folder this process made and holds
    // open (WriteWholeFileIn), folderPath naming it in messages.
    void SaveIn(int folder, const std::string& folderPath, const std::string& name, SFailedFiles& failed) const;

private:
    // Passes the text formed so far on to the file of Write.
    void PassOn();

    std::string m_text;
    std::ostream* m_file = nullptr;  // inside Write
};
