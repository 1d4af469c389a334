/*
 * Turns the reader's per-element fill records into read warnings, one line per group of elements
 * whose Z came the same way and whose missing keys match. Fills with nothing missing are dropped
 * first. Each remaining fill joins the first group whose front it matches, or starts a new one, so
 * lines follow the first element of each group. A group whose Z came from a key, symbol or name
 * gets a line listing element numbers, symbols and the table's role. An element with nothing
 * naming it gets its own oxygen line.
 */
#include "options/ElementFillWarnings.h"

#include "data/ListedText.h"
#include "options/COptionSpecimenHandle.h"
#include "platform/PrintableText.h"

#include <algorithm>
#include <cstring>

namespace {

using H = COptionSpecimenHandle;

// Compares by text with strcmp, not by pointer, so equal prefixes from different literals still
// match.
bool Among(const std::vector<const char*>& prefixes, const char* prefix)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [prefix](const char* p) { return std::strcmp(p, prefix) == 0; });
}

// Whether two fills are told in one line.
bool Alike(const SElementFill& a, const SElementFill& b)
{
    // Requiring a given other than Nothing keeps every unnamed element out of any group, so each
    // one gets its own oxygen line. The missing prefixes must match in the same order.
    return a.given == b.given && a.given != EZGiven::Nothing && a.missing.size() == b.missing.size()
           && std::equal(a.missing.begin(), a.missing.end(), b.missing.begin(),
                         [](const char* x, const char* y) { return std::strcmp(x, y) == 0; });
}

// The keys of prefixes, of element m, or "Symbol_n" of a group (m < 0).
std::vector<std::string> Keys(const std::vector<const char*>& prefixes, int m)
{
    std::vector<std::string> keys;
    for (const char* prefix : prefixes)
        keys.push_back(m < 0 ? std::string(prefix) + "n" : H::ElementKey(prefix, m));
    return keys;
}

// "element 3", "elements 1 to 7", "elements 1, 2 and 5 to 7".
std::string Numbers(const std::vector<const SElementFill*>& group)
{
    if (group.size() == 1)
        return "element " + std::to_string(group.front()->element + 1);
    std::vector<std::string> runs;
    // Collapses runs of three or more consecutive element numbers into "a to b" and lists shorter
    // runs singly. For elements 0, 1, 4, 5, 6 it gives the runs "1", "2" and "5 to 7". Only
    // neighbours in group order are checked.
    for (std::size_t k = 0; k < group.size();) {
        std::size_t end = k + 1;
        while (end < group.size() && group[end]->element == group[end - 1]->element + 1)
            ++end;
        const std::string first = std::to_string(group[k]->element + 1);
        if (end - k >= 3)
            runs.push_back(first + " to " + std::to_string(group[end - 1]->element + 1));
        else
            for (std::size_t j = k; j < end; ++j)
                runs.push_back(std::to_string(group[j]->element + 1));
        k = end;
    }
    return "elements " + ListedText(runs);
}

// "[Region_1] elements 1 to 7 (Fe, ..., C, named by Symbol_n) have no
// Name_n, Z_n, ...: the run takes the element table's values. A save writes
// them."
std::string GroupText(const std::string& section, const std::vector<const SElementFill*>& group)
{
    const SElementFill& first = *group.front();
    const bool one = group.size() == 1;
    // For a group, m = -1 makes every quoted key the "_n" form.
    const int m = one ? first.element : -1;
    std::string symbols;
    for (const SElementFill* f : group)
        symbols += (symbols.empty() ? "" : ", ") + H::GetElementSymbol(f->Z);
    if (first.given == EZGiven::Symbol || first.given == EZGiven::Name)
        symbols += ", named by " + Keys({first.given == EZGiven::Symbol ? "Symbol_" : "Name_"}, m).front();
    std::vector<const char*> table;
    // Z_ and WeightFraction_ are excluded here. Every other missing prefix is a value the run
    // takes from the element table.
    for (const char* prefix : first.missing)
        if (std::strcmp(prefix, "Z_") != 0 && std::strcmp(prefix, "WeightFraction_") != 0)
            table.push_back(prefix);
    const bool weight = Among(first.missing, "WeightFraction_");
    std::vector<std::string> parts;
    if (!table.empty())
        parts.push_back("the run takes the element table's values");
    if (weight)
        parts.push_back((one ? "" : "each ") + Keys({"WeightFraction_"}, m).front() + " reads as 1");
    std::string text = "[" + section + "] " + Numbers(group) + " (" + symbols + ") " + (one ? "has" : "have")
                       + " no " + ListedText(Keys(first.missing, m));
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? ": " : "; ") + parts[k];
    text += ".";
    // What a save writes: the table's values, and a Z named otherwise.
    const std::size_t written = (table.size() + (first.given == EZGiven::ZKey ? 0 : 1)) * group.size();
    if (written > 0)
        text += written == 1 ? " A save writes it." : " A save writes them.";
    if (weight)
        text += one ? " Write its weight fraction to silence this." : " Write the weight fractions to silence this.";
    return text;
}

// "Symbol_3 = Qz", an empty text as "".
std::string Quoted(const char* prefix, int m, const std::string& text)
{
    return H::ElementKey(prefix, m) + " = " + (text.empty() ? std::string("\"\"") : PrintableName(text));
}

// An element nothing names, which runs as the reader's oxygen.
std::string OxygenText(const std::string& section, const SElementFill& f)
{
    const int m = f.element;
    std::vector<const char*> absent{"Z_"};
    std::vector<std::string> labels;
    // Each pair holds a pointer to an optional text. An absent text adds its prefix to the keys
    // the element lacks, and a present one is quoted as a label that named nothing.
    for (const auto& [prefix, text] : {std::pair{"Symbol_", &f.symbol}, std::pair{"Name_", &f.name}}) {
        if (*text)
            labels.push_back(Quoted(prefix, m, **text));
        else
            absent.push_back(prefix);
    }
    std::vector<const char*> others;
    for (const char* prefix : f.missing)
        if (!Among(absent, prefix) && std::strcmp(prefix, "WeightFraction_") != 0)
            others.push_back(prefix);
    std::string text = "[" + section + "] element " + std::to_string(m + 1) + " runs as oxygen (Z = 8): it has no "
                       + ListedText(Keys(absent, m));
    if (!labels.empty())
        text += ", and its " + ListedText(labels) + (labels.size() == 1 ? " names" : " name")
                + " no element the run takes";
    if (!others.empty())
        text += "; oxygen's values stand for its missing " + ListedText(Keys(others, m));
    if (Among(f.missing, "WeightFraction_"))
        text += "; " + H::ElementKey("WeightFraction_", m) + " reads as 1";
    return text + ". Write its Z in " + H::ElementKey("Z_", m) + " to run it as its own element.";
}

}  // namespace

std::vector<SReadWarning> DescribeElementFills(const std::string& section, const std::vector<SElementFill>& fills)
{
    std::vector<std::vector<const SElementFill*>> groups;
    for (const SElementFill& f : fills) {
        if (f.missing.empty())
            continue;
        const auto alike =
            std::find_if(groups.begin(), groups.end(), [&f](const auto& group) { return Alike(*group.front(), f); });
        if (alike == groups.end())
            groups.push_back({&f});
        else
            alike->push_back(&f);
    }
    std::vector<SReadWarning> warnings;
    for (const auto& group : groups) {
        const SElementFill& first = *group.front();
        // Every fill kept has at least one missing prefix, so front() is valid. The line's key is
        // the first missing key of the group's first element.
        const std::string key = H::ElementKey(first.missing.front(), first.element);
        if (first.given == EZGiven::Nothing)
            warnings.push_back({section, key, OxygenText(section, first), {}, EReadLine::UnnamedElement});
        else
            warnings.push_back(
                {section,
                 key,
                 GroupText(section, group),
                 {},
                 Among(first.missing, "WeightFraction_") ? EReadLine::Warning : EReadLine::TableValues});
    }
    return warnings;
}
