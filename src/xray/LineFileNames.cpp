#include "xray/LineFileNames.h"

#include "data/ElementData.h"
#include "results/CResultFolder.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// At most the first count bytes of text, not cutting a UTF-8 character.
std::string Leading(const std::string& text, std::size_t count)
{
    if (text.size() <= count)
        return text;
    std::size_t end = count;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

bool OwnSymbol(const SLineFileElement& e)
{
    return e.Z >= 1 && e.Z <= ElementSymbolCount && e.symbol == ElementSymbols[static_cast<std::size_t>(e.Z - 1)];
}

// Each Z once, with the symbol of its first element.
std::vector<SLineFileElement> FirstOfEachZ(const std::vector<std::pair<int, std::string>>& elements)
{
    std::vector<SLineFileElement> found;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const int Z = elements[k].first;
        const std::string& symbol = elements[k].second;
        if (std::any_of(found.begin(), found.end(), [Z](const SLineFileElement& e) { return e.Z == Z; }))
            continue;
        SLineFileElement e;
        e.Z = Z;
        e.first = k;
        e.symbol = symbol;
        e.base = Leading(CResultFolder::SafeFileName(symbol), MaxLineFileSymbolBytes);
        found.push_back(std::move(e));
    }
    return found;
}

}  // namespace

std::string FoldedFileName(const std::string& name)
{
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

std::vector<SLineFileElement> LineFileElements(const std::vector<std::pair<int, std::string>>& elements)
{
    std::vector<SLineFileElement> found = FirstOfEachZ(elements);
    std::map<std::string, int> sharing;
    for (const SLineFileElement& e : found)
        ++sharing[FoldedFileName(e.base)];
    for (SLineFileElement& e : found) {
        const bool shared = sharing[FoldedFileName(e.base)] > 1;
        e.part = !shared || OwnSymbol(e) ? e.base : (e.base.empty() ? "" : e.base + "-") + "Z" + std::to_string(e.Z);
    }
    std::set<std::string> taken;
    for (SLineFileElement& e : found) {
        std::string part = e.part;
        for (int k = 2; taken.count(FoldedFileName(part)) > 0; ++k)
            part = e.part + "-" + std::to_string(k);
        e.part = part;
        taken.insert(FoldedFileName(part));
    }
    return found;
}
