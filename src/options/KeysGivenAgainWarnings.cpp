/*
 * Builds one read warning for each key the file repeats within sections of one name, and for each
 * key the run reads. A key whose first section gives it is told only when its repeated values
 * differ, and the line names each value and line. A key found only in repeated sections is told as
 * read as left out. A final line counts the repeated lines past the file reader's list limit.
 */
#include "options/KeysGivenAgainWarnings.h"

#include "data/ListedText.h"
#include "platform/PrintableText.h"

#include <algorithm>
#include <string>

namespace {

// Values longer than this are cut and end in "...".
constexpr std::size_t kLongestValue = 60;
// At most this many lines, or section lines, are named per key; the rest are counted.
constexpr std::size_t kMostLinesNamed = 5;

// A name or value of the file as a message shows it.
std::string Shown(std::string_view text)
{
    if (text.size() <= kLongestValue)
        return PrintableName(text);
    return PrintableName(text.substr(0, kLongestValue)) + "...";
}

std::string Number(std::uint32_t n) { return std::to_string(n); }

// Two lines read "twice", more read "n times"; a repeated key has at least two lines.
std::string Times(std::size_t n) { return n == 2 ? "twice" : std::to_string(n) + " times"; }

std::string ValueText(std::string_view value) { return value.empty() ? "nothing" : Shown(value); }

// "52.5 on line 8", "25 on line 21 in [S] given again on line 20", the
// first lines named and the count of the others.
std::string LinesOf(const CIniFile::SKeyGivenAgain& key, const std::string& section, bool sections)
{
    std::vector<std::string> items;
    // With 8 lines this names the first 5 and then adds "3 more lines".
    for (std::size_t l = 0; l < key.lines.size() && l < kMostLinesNamed; ++l) {
        const CIniFile::SKeyLine& line = key.lines[l];
        std::string item = ValueText(line.value) + " on line " + Number(line.line);
        // A line whose sectionLine is 0 gets no note about a repeated section.
        if (sections && line.sectionLine != 0)
            item += " in [" + section + "] given again on line " + Number(line.sectionLine);
        items.push_back(std::move(item));
    }
    if (key.lines.size() > kMostLinesNamed)
        items.push_back(std::to_string(key.lines.size() - kMostLinesNamed) + " more lines");
    return ListedText(items);
}

// The lines of the sections given again that the lines of key stand in.
std::string SectionLines(const CIniFile::SKeyGivenAgain& key)
{
    std::vector<std::uint32_t> lines;
    for (const CIniFile::SKeyLine& line : key.lines)
        if (lines.empty() || lines.back() != line.sectionLine)
            lines.push_back(line.sectionLine);
    std::vector<std::string> named;
    for (std::size_t l = 0; l < lines.size() && l < kMostLinesNamed; ++l)
        named.push_back(Number(lines[l]));
    if (lines.size() > kMostLinesNamed)
        named.push_back(std::to_string(lines.size() - kMostLinesNamed) + " more");
    return (lines.size() == 1 ? "line " : "lines ") + ListedText(named);
}

std::string FirstRead(const CIniFile::SKeyGivenAgain& key)
{
    const std::string section = Shown(key.section);
    return "[" + section + "] " + Shown(key.key) + " is given " + Times(key.lines.size()) + ", "
           + LinesOf(key, section, true) + ": the run takes the first, " + ValueText(key.lines[0].value)
           + ". Keep one line of it to silence this.";
}

std::string NoneRead(const CIniFile::SKeyGivenAgain& key)
{
    const std::string section = Shown(key.section);
    const std::string name = Shown(key.key);
    // A single line quotes its value inline; several lines go through LinesOf without section
    // notes, since SectionLines names those sections.
    const std::string given = key.lines.size() == 1 ? " = " + ValueText(key.lines[0].value) + " on line "
                                                          + Number(key.lines[0].line) + " stands"
                                                    : ", given " + LinesOf(key, section, false) + ", stands";
    return "[" + section + "] " + name + given + " in [" + section + "] given again on " + SectionLines(key)
           + ", whose keys the run does not read: it reads those of the first [" + section + "], on line "
           + Number(key.sectionLine) + ", which does not give " + name + ", and takes " + name
           + " as left out. Move it into the first [" + section + "] to silence this.";
}

}  // namespace

std::vector<SReadWarning> KeysGivenAgainWarnings(const std::vector<CIniFile::SKeyGivenAgain>& keys,
                                                 std::size_t leftOut,
                                                 const std::function<bool(std::string_view, std::string_view)>& read)
{
    std::vector<SReadWarning> warnings;
    for (const CIniFile::SKeyGivenAgain& key : keys) {
        // Reads the first line unchecked, so every key passed in must carry at least one line.
        const std::string_view first = key.lines[0].value;
        const bool alike = std::all_of(key.lines.begin(), key.lines.end(),
                                       [first](const CIniFile::SKeyLine& line) { return line.value == first; });
        // A key given alike in the first section is skipped, since the run gets what the file
        // says. A key only repeated sections give is told even when its values agree, because the
        // run ignores them all.
        if ((key.firstRead && alike) || !read(key.section, key.key))
            continue;
        warnings.push_back(
            {std::string(key.section), std::string(key.key), key.firstRead ? FirstRead(key) : NoneRead(key)});
    }
    // The summary line has an empty section and key, because it covers lines across the whole
    // file.
    if (leftOut != 0)
        warnings.push_back({"", "",
                            "The file gives keys again on " + std::to_string(leftOut) + " more lines past the first "
                                + std::to_string(CIniFile::kMostKeyLinesAgain) + ", which no warning names."});
    return warnings;
}
