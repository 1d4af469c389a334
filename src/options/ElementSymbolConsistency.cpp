#include "options/ElementSymbolConsistency.h"

#include "data/ListedText.h"
#include "data/ShortNumber.h"
#include "options/COptionSpecimenHandle.h"
#include "options/MissingElementData.h"
#include "options/SOptionSpecimen.h"
#include "platform/CWarningSink.h"
#include "platform/PrintableText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using H = COptionSpecimenHandle;

// One key of an element that names another Z: "Symbol_1 = O".
struct SNaming {
    std::string key;
    int Z;
};

std::vector<SNaming> NamingOthers(const SElement& e, int m)
{
    std::vector<SNaming> found;
    if (const int bySymbol = H::FindZBySymbol(e.Symbol); bySymbol > 0 && bySymbol != e.Z)
        found.push_back({H::ElementKey("Symbol_", m) + " = " + PrintableName(e.Symbol), bySymbol});
    if (const int byName = H::FindZByName(e.Name); byName > 0 && byName != e.Z)
        found.push_back({H::ElementKey("Name_", m) + " = " + PrintableName(e.Name), byName});
    return found;
}

std::string Element(int Z) { return "Z = " + std::to_string(Z) + " (" + H::GetElementSymbol(Z) + ")"; }

// What gives element m of a region's section its Z, as a warning quotes it:
// "Z_1 = 14"; where the file holds no Z_1, the text that names it,
// "Symbol_1 = FE" or "Name_1 = Iron"; empty where none does.
std::string ZGivenBy(const SElement& e, int m, const std::string& section, const std::vector<SSettingKey>& notInFile)
{
    const std::string zKey = H::ElementKey("Z_", m);
    if (!ListsKey(notInFile, section, zKey))
        return zKey + " = " + std::to_string(e.Z);
    const struct {
        const char* prefix;
        const std::string& text;
        int Z;
    } texts[] = {{"Symbol_", e.Symbol, H::FindZBySymbol(e.Symbol)}, {"Name_", e.Name, H::FindZByName(e.Name)}};
    for (const auto& t : texts)
        if (t.Z == e.Z && !ListsKey(notInFile, section, H::ElementKey(t.prefix, m)))
            return H::ElementKey(t.prefix, m) + " = " + PrintableName(t.text);
    return {};
}

// Why element m is its Z, after a "but": "Z_1 = 14", "the file has no Z_1
// and Symbol_1 = FE names Z = 26 (Fe)", "the file has no Z_1".
std::string WhyItsZ(const SElement& e, int m, const std::string& section, const std::vector<SSettingKey>& notInFile)
{
    const std::string zKey = H::ElementKey("Z_", m);
    const std::string given = ZGivenBy(e, m, section, notInFile);
    if (!ListsKey(notInFile, section, zKey))
        return given;
    return "the file has no " + zKey + (given.empty() ? "" : " and " + given + " names " + Element(e.Z));
}

// "Symbol_1 = O and Name_1 = Oxygen name Z = 8 (O)".
std::string Named(const std::vector<SNaming>& naming)
{
    if (naming.size() == 2 && naming[0].Z == naming[1].Z)
        return naming[0].key + " and " + naming[1].key + " name " + Element(naming[0].Z);
    std::vector<std::string> items;
    for (const SNaming& n : naming)
        items.push_back(n.key + " names " + Element(n.Z));
    return ListedText(items);
}

// Alike within the rounding of the table's values in files: the reader's
// oxygen (15.994 g/mol) is the table's (15.9994).
bool Alike(double value, double tabled) { return std::abs(value - tabled) <= 1e-3 * std::abs(tabled); }

// The data the run reads of element m that are those of Z other and not
// its own, with its own: ", with AtomicMass_1 = 15.994 g/mol, the values of
// O, where the element table gives Si 28.0855 g/mol"; empty for none.
std::string OthersData(const SElement& e, int m, int other, bool userDefinedDensity)
{
    const SElement own = H::MakeTableElement(e.Z, e.WeightFraction);
    const SElement theirs = H::MakeTableElement(other, e.WeightFraction);
    std::vector<std::string> held, tabled;
    for (const SElementTableValue& v : ElementTableValues()) {
        const double value = e.*v.field;
        if (!v.RunReads(userDefinedDensity) || !Alike(value, theirs.*v.field) || Alike(value, own.*v.field))
            continue;
        held.push_back(H::ElementKey(v.prefix, m) + " = " + ShortNumber(value) + v.unit);
        tabled.push_back(ShortNumber(own.*v.field) + v.unit);
    }
    if (held.empty())
        return {};
    return ", with " + ListedText(held) + (held.size() == 1 ? ", the value of " : ", the values of ")
           + H::GetElementSymbol(other) + ", where the element table gives " + H::GetElementSymbol(e.Z) + " "
           + ListedText(tabled);
}

}  // namespace

void CheckElementSymbols(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                         const std::vector<SSettingKey>& notInFile)
{
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const std::vector<SElement>& elements = specimen.Region[r].Element;
        const std::string section = H::RegionSection(static_cast<int>(r));
        for (std::size_t k = 0; k < elements.size(); ++k) {
            const SElement& e = elements[k];
            const int m = static_cast<int>(k);
            const std::vector<SNaming> naming = NamingOthers(e, m);
            if (naming.empty())
                continue;
            const std::string own = H::GetElementSymbol(e.Z);
            warnings.Add(source + ": region " + std::to_string(r + 1) + ", element " + std::to_string(m + 1) + " ("
                         + "Z = " + std::to_string(e.Z) + ", " + own + "): " + Named(naming) + ", but "
                         + WhyItsZ(e, m, section, notInFile) + ": the run takes the element as " + own
                         + OthersData(e, m, naming.front().Z, specimen.UserDefinedDensity)
                         + ". Type its Z again in the region's element dialog, which writes the symbol, the name "
                           "and the data of "
                         + own + ", to silence this.");
        }
    }
}

void CheckRepeatedElements(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                           const std::vector<SSettingKey>& notInFile)
{
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const std::vector<SElement>& elements = specimen.Region[r].Element;
        const std::string section = H::RegionSection(static_cast<int>(r));
        for (std::size_t k = 0; k < elements.size(); ++k) {
            const int Z = elements[k].Z;
            const auto same = [Z](const SElement& e) { return e.Z == Z; };
            // Told once, at its first element.
            if (std::any_of(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(k), same)
                || std::count_if(elements.begin(), elements.end(), same) < 2)
                continue;
            std::vector<std::string> numbers, given;
            for (std::size_t j = k; j < elements.size(); ++j) {
                if (!same(elements[j]))
                    continue;
                const int m = static_cast<int>(j);
                numbers.push_back(std::to_string(m + 1));
                const std::string by = ZGivenBy(elements[j], m, section, notInFile);
                given.push_back(by.empty() ? "no " + H::ElementKey("Z_", m) : by);
            }
            warnings.Add(source + ": region " + std::to_string(r + 1) + " holds " + Element(Z) + " as elements "
                         + ListedText(numbers) + " (" + ListedText(given)
                         + "): the run gives the results of one element of their weight fractions added up. "
                           "Make them one element to silence this.");
        }
    }
}
