#include "options/MissingElementData.h"

#include "data/ElementData.h"
#include "data/ListedText.h"
#include "data/ShortNumber.h"
#include "options/COptionSpecimenHandle.h"
#include "options/SElement.h"
#include "platform/CIniFile.h"
#include "platform/PrintableText.h"

#include <optional>
#include <string>

namespace {

// How an element got its Z.
enum class EZFrom { File, Symbol, Name, Nothing };

// One element of a region: the region's place, its index (from 0) and the
// region's count of elements.
struct SElementPlace {
    std::string section;
    int element = 0;
    int elements = 1;
    bool userDefinedDensity = false;
};

// One element at hand: its keys in the file, and what the file left out of
// them and the run took in their place.
struct SElementReading {
    const CIniFile& ini;
    const SElementPlace& place;
    std::vector<std::string> missing;  // in the file's order of keys
    std::vector<std::string> taken;    // "Symbol_1 = Si", "AtomicMass_1 = 28.0855 g/mol"
    bool weightMissing = false;

    std::string Key(const char* prefix) const { return COptionSpecimenHandle::ElementKey(prefix, place.element); }
    // A text is the file's where the file holds its key: the program writes
    // an empty symbol as an empty value.
    bool HoldsText(const char* prefix) const { return ini.FindValue(place.section, Key(prefix)).has_value(); }
    // A number is the file's where its value is not empty: an empty one
    // reads as the key's default.
    bool HoldsNumber(const char* prefix) const
    {
        const std::optional<std::string> text = ini.FindValue(place.section, Key(prefix));
        return text && !text->empty();
    }
};

// An element a file may hold, or 0.
int FromFile(int Z) { return Z >= 1 && Z <= MaxAtomicNumberFromFile ? Z : 0; }

// The element's Z: Z_n, or else the element its symbol names, or else the
// one its name names, letter case aside.
EZFrom TakeZ(SElementReading& r, bool holdsSymbol, bool holdsName, SElement& element)
{
    if (r.HoldsNumber("Z_"))
        return EZFrom::File;
    r.missing.push_back(r.Key("Z_"));
    if (const int bySymbol = holdsSymbol ? FromFile(COptionSpecimenHandle::FindZBySymbol(element.Symbol)) : 0) {
        element.Z = bySymbol;
        return EZFrom::Symbol;
    }
    if (const int byName = holdsName ? FromFile(COptionSpecimenHandle::FindZByName(element.Name)) : 0) {
        element.Z = byName;
        return EZFrom::Name;
    }
    return EZFrom::Nothing;
}

// The symbol, name and data the file leaves out, from the element table for
// the element's Z when fill; as read otherwise. A value the run does not
// read is filled in without a word.
void TakeFromTable(SElementReading& r, bool holdsSymbol, bool holdsName, SElement& element, bool fill)
{
    const SElement table = COptionSpecimenHandle::MakeTableElement(element.Z, element.WeightFraction);
    if (fill && !holdsSymbol) {
        element.Symbol = table.Symbol;
        r.taken.push_back(r.Key("Symbol_") + " = " + table.Symbol);
    }
    if (fill && !holdsName) {
        element.Name = table.Name;
        r.taken.push_back(r.Key("Name_") + " = " + table.Name);
    }
    for (const SElementTableValue& v : ElementTableValues()) {
        if (r.HoldsNumber(v.prefix))
            continue;
        const bool told = v.RunReads(r.place.userDefinedDensity);
        if (told)
            r.missing.push_back(r.Key(v.prefix));
        if (!fill)
            continue;
        element.*v.field = table.*v.field;
        if (told)
            r.taken.push_back(r.Key(v.prefix) + " = " + ShortNumber(table.*v.field) + v.unit);
    }
}

// The warning's text: what was missing, what the run takes, how to write it.
std::string Describe(const SElementReading& r, const SElement& element, EZFrom from, bool holdsSymbol)
{
    const std::string z = std::to_string(element.Z);
    const std::string symbolKey = r.Key("Symbol_") + " = " + PrintableName(element.Symbol);
    const std::string nameKey = r.Key("Name_") + " = " + PrintableName(element.Name);
    std::vector<std::string> parts;
    if (from == EZFrom::Symbol || from == EZFrom::Name)
        parts.push_back("it is Z = " + z + ", the element its " + (from == EZFrom::Symbol ? symbolKey : nameKey)
                        + " names");
    if (from == EZFrom::Nothing)
        parts.push_back("it runs as oxygen (Z = 8), what stands for a missing " + r.Key("Z_")
                        + (holdsSymbol ? ", since its " + symbolKey + " names no element the run takes" : "")
                        + (r.missing.size() > 1 ? ", with the values that stand for the other keys" : ""));
    if (!r.taken.empty())
        parts.push_back("the run takes " + ListedText(r.taken) + " from the element table, as the region's element "
                        + "dialog fills " + (r.taken.size() == 1 ? "it" : "them") + " in for Z = " + z);
    if (r.weightMissing)
        parts.push_back(r.Key("WeightFraction_") + " reads as 1");
    std::string text = "[" + r.place.section + "] element " + std::to_string(r.place.element + 1) + " (Z = " + z
                       + ", " + COptionSpecimenHandle::GetElementSymbol(element.Z) + ") has no "
                       + ListedText(r.missing) + ": ";
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : "; ") + parts[k];
    text += ".";
    if (from == EZFrom::Symbol || from == EZFrom::Name || !r.taken.empty())
        text += " Saving the configuration writes what the run takes.";
    if (from == EZFrom::Nothing)
        text += " Write the element's Z in " + r.Key("Z_") + " to run it as its own element.";
    if (r.weightMissing)
        text += " Write its weight fraction in " + r.Key("WeightFraction_") + " to silence this.";
    return text;
}

void FillElement(const CIniFile& ini, const SElementPlace& place, SElement& element,
                 std::vector<SReadWarning>* warnings)
{
    SElementReading r{ini, place, {}, {}};
    const bool holdsSymbol = r.HoldsText("Symbol_");
    const bool holdsName = r.HoldsText("Name_");
    if (!holdsSymbol)
        r.missing.push_back(r.Key("Symbol_"));
    if (!holdsName)
        r.missing.push_back(r.Key("Name_"));
    const EZFrom from = TakeZ(r, holdsSymbol, holdsName, element);
    // A weight of 1 is an element's whole region only where it is alone.
    if (!r.HoldsNumber("WeightFraction_") && place.elements > 1) {
        r.missing.push_back(r.Key("WeightFraction_"));
        r.weightMissing = true;
    }
    TakeFromTable(r, holdsSymbol, holdsName, element, from != EZFrom::Nothing);
    if (r.missing.empty() || warnings == nullptr)
        return;
    warnings->push_back({place.section, r.missing.front(), Describe(r, element, from, holdsSymbol)});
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
    for (int m = 0; m < count; ++m)
        FillElement(ini, {place.section, m, count, place.userDefinedDensity}, elements[static_cast<size_t>(m)],
                    warnings);
}
