#include "options/MissingElementData.h"

#include "data/ElementData.h"
#include "options/COptionSpecimenHandle.h"
#include "options/ElementFillWarnings.h"
#include "options/SElement.h"
#include "platform/CIniFile.h"

#include <optional>
#include <string>

namespace {

using H = COptionSpecimenHandle;

// One element at hand: its keys in the file.
struct SElementKeys {
    const CIniFile& ini;
    const std::string& section;
    int element;

    std::string Key(const char* prefix) const { return H::ElementKey(prefix, element); }
    // A text is the file's where the file holds its key: the program writes
    // an empty symbol as an empty value.
    std::optional<std::string> Text(const char* prefix) const { return ini.FindValue(section, Key(prefix)); }
    // A number is the file's where its value is not empty: an empty one
    // reads as the key's default.
    bool HoldsNumber(const char* prefix) const
    {
        const std::optional<std::string> text = Text(prefix);
        return text && !text->empty();
    }
};

// An element a file may hold, or 0.
int FromFile(int Z) { return Z >= 1 && Z <= MaxAtomicNumberFromFile ? Z : 0; }

// The element's Z: Z_n, or else the element its symbol names, or else the
// one its name names, letter case aside.
EZGiven TakeZ(const SElementKeys& keys, SElementFill& fill, SElement& element)
{
    if (keys.HoldsNumber("Z_"))
        return EZGiven::ZKey;
    fill.missing.push_back("Z_");
    if (const int bySymbol = fill.symbol ? FromFile(H::FindZBySymbol(element.Symbol)) : 0) {
        element.Z = bySymbol;
        return EZGiven::Symbol;
    }
    if (const int byName = fill.name ? FromFile(H::FindZByName(element.Name)) : 0) {
        element.Z = byName;
        return EZGiven::Name;
    }
    return EZGiven::Nothing;
}

// The symbol, name and data the file leaves out, from the element table for
// the element's Z where something names it; as read otherwise. A value the
// run does not read is filled in without a word.
void TakeFromTable(const SElementKeys& keys, bool userDefinedDensity, SElementFill& fill, SElement& element)
{
    const bool named = fill.given != EZGiven::Nothing;
    const SElement table = H::MakeTableElement(element.Z, element.WeightFraction);
    if (named && !fill.symbol)
        element.Symbol = table.Symbol;
    if (named && !fill.name)
        element.Name = table.Name;
    for (const SElementTableValue& v : ElementTableValues()) {
        if (keys.HoldsNumber(v.prefix))
            continue;
        if (v.RunReads(userDefinedDensity))
            fill.missing.push_back(v.prefix);
        if (named)
            element.*v.field = table.*v.field;
    }
}

SElementFill FillElement(const SElementKeys& keys, const SRegionPlace& place, int count, SElement& element)
{
    SElementFill fill;
    fill.element = keys.element;
    fill.symbol = keys.Text("Symbol_");
    fill.name = keys.Text("Name_");
    if (!fill.symbol)
        fill.missing.push_back("Symbol_");
    if (!fill.name)
        fill.missing.push_back("Name_");
    fill.given = TakeZ(keys, fill, element);
    fill.Z = element.Z;
    // A weight of 1 is an element's whole region only where it is alone.
    if (!keys.HoldsNumber("WeightFraction_") && count > 1)
        fill.missing.push_back("WeightFraction_");
    TakeFromTable(keys, place.userDefinedDensity, fill, element);
    return fill;
}

}  // namespace

const std::vector<SElementTableValue>& ElementTableValues()
{
    using U = EElementValueUse;
    static const std::vector<SElementTableValue> values = {
        {"Density_", &SElement::Density, " g/cm3", U::Mixture},
        {"AtomicMass_", &SElement::AtomicMass, " g/mol", U::Run},
        {"FermiEnergy_", &SElement::FermiEnergy, " eV", U::Shown},
        {"kFermi_", &SElement::kFermi, "", U::Shown},
        {"PlasmonEenrgy_", &SElement::PlasmonEnergy, " eV", U::Shown},
        {"J_", &SElement::J, " eV", U::Run},
        {"K_", &SElement::K, "", U::Run},
    };
    return values;
}

void FillMissingElementData(const CIniFile& ini, const SRegionPlace& place, std::vector<SElement>& elements,
                            std::vector<SReadWarning>* warnings)
{
    // A region the file does not write is the default region, oxygen, as
    // every setting the file leaves out is its default.
    if (!ini.SectionExists(place.section))
        return;
    const int count = static_cast<int>(elements.size());
    std::vector<SElementFill> fills;
    for (int m = 0; m < count; ++m)
        fills.push_back(FillElement({ini, place.section, m}, place, count, elements[static_cast<size_t>(m)]));
    if (warnings == nullptr)
        return;
    for (SReadWarning& warning : DescribeElementFills(place.section, fills))
        warnings->push_back(std::move(warning));
}
