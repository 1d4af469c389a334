/*
 * Warns about the elements of one configuration whose X-ray line files would share a name.
 * CheckLineFileNames walks the specimen as the run takes it and gathers each element's Z and
 * symbol, along with a text saying where that symbol stands in the file. It hands the pairs to
 * LineFileElements, and SharedBases groups the result by folded base name. Describe turns each
 * group into one warning line, indexing symbols by first, so named and symbols are filled in one
 * loop to keep their indices aligned.
 */
#include "run/LineFileNameCheck.h"

#include "data/ListedText.h"
#include "options/COptionSpecimenHandle.h"
#include "options/RunComposition.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"
#include "platform/PrintableText.h"
#include "xray/CResultXRayHandle.h"
#include "xray/LineFileNames.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The elements whose line files share a base, in the order of the first.
using SGroup = std::vector<const SLineFileElement*>;

std::vector<SGroup> SharedBases(const std::vector<SLineFileElement>& files)
{
    std::vector<SGroup> groups;
    for (const SLineFileElement& e : files) {
        // Both sides are folded, so bases that differ only in letter case fall into one group;
        // each element searches every group, so the cost grows with the square of the element
        // count.
        const auto same = std::find_if(groups.begin(), groups.end(), [&e](const SGroup& g) {
            return FoldedFileName(g.front()->base) == FoldedFileName(e.base);
        });
        if (same == groups.end())
            groups.push_back({&e});
        else
            same->push_back(&e);
    }
    // A lone element stays only when its part differs from its base; a lone element whose part
    // equals its base has no shared name to report.
    std::erase_if(groups, [](const SGroup& g) { return g.size() == 1 && g.front()->part == g.front()->base; });
    return groups;
}

// "[Region_1] Symbol_2 = O (Z = 14, Si)" of each element; symbols[first]
// its symbol as the file gives it.
std::string Describe(const SGroup& group, const std::vector<std::string>& symbols)
{
    std::vector<std::string> elements, names;
    for (const SLineFileElement* e : group) {
        elements.push_back(symbols[e->first] + " (Z = " + std::to_string(e->Z) + ", "
                           + COptionSpecimenHandle::GetElementSymbol(e->Z) + ")");
        names.push_back(PrintableName(CResultXRayHandle::LineSpectrumFileName(e->part, "<line>")));
    }
    // One element alone means its part differs from its base, so the wording speaks of another
    // element's name rather than one shared name.
    const bool one = group.size() == 1;
    return ListedText(elements)
           + (one ? " would give its X-ray line files the name of another element's"
                  : " would give their X-ray line files one name")
           + ": the run names " + (one ? "them " : "them apart, ") + ListedText(names)
           + ". Give each element a symbol of its own to silence this.";
}

}  // namespace

void CheckLineFileNames(const SOption& options, int i, const std::string& source, CWarningSink& warnings)
{
    const std::size_t c = static_cast<std::size_t>(i);
    const SOptionSimulation& simulation = options.m_simulation.at(c);
    // Without computed continuum or lines, or without saved result files, the run point writes no
    // line files, so there is nothing to warn about.
    if (!simulation.XRayCompute || !(simulation.XRayComputeBackground || simulation.XRayComputeCharacteristic)
        || !options.m_resultGeneral.at(c).SaveFile)
        return;
    // The check is made on the specimen the run uses, not the stored one.
    const SOptionSpecimen specimen = RunSpecimen(options.m_specimen.at(c));
    const std::vector<SSettingKey>& notInFile = options.m_general.at(c).m_keysNotInFile;
    std::vector<std::pair<int, std::string>> named;
    std::vector<std::string> symbols;
    for (std::size_t r = 0; r < specimen.Region.size(); ++r)
        for (std::size_t m = 0; m < specimen.Region[r].Element.size(); ++m) {
            const std::string& symbol = specimen.Region[r].Element[m].Symbol;
            named.emplace_back(specimen.Region[r].Element[m].Z, symbol);
            const std::string section = COptionSpecimenHandle::RegionSection(static_cast<int>(r));
            const std::string key = COptionSpecimenHandle::ElementKey("Symbol_", static_cast<int>(m));
            // A symbol the reading took from the element table is no text of the file's.
            symbols.push_back("[" + section + "] "
                              + (ListsKey(notInFile, section, key)
                                     ? "element " + std::to_string(m + 1) + " without " + key
                                     : key + " = " + (symbol.empty() ? "\"\"" : PrintableName(symbol))));
        }
    // Pairs go in the order the loop visited regions and elements, the same order as symbols.
    const std::vector<SLineFileElement> files = LineFileElements(named);
    for (const SGroup& group : SharedBases(files))
        warnings.Add(source + ": " + Describe(group, symbols));
}
