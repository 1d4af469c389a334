#include "options/MissingElementData.h"

#include "data/ShortNumber.h"
#include "options/COptionSpecimenHandle.h"
#include "platform/CIniFile.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Field = SOptionField<SElement>;

// The unit of an element value as the files hold it.
const char* UnitOf(const Field& field)
{
    if (std::strcmp(field.key, "Density_") == 0)
        return " g/cm3";
    if (std::strcmp(field.key, "AtomicMass_") == 0)
        return " g/mol";
    if (std::strcmp(field.key, "J_") == 0)
        return " eV";
    return "";
}

bool Given(const CIniFile& ini, const std::string& section, const std::string& key)
{
    const std::optional<std::string> text = ini.FindValue(section, key);
    return text && !text->empty();
}

// The region's composition as the warnings need it.
struct SRegionShape {
    int elements;
    bool userDefinedDensity;  // the element densities weigh nothing then
};

// Whether the value a missing field reads as is wrong for the element: a
// weight fraction of 1 only beside other elements, a density only where
// the region's density is the mixture of its elements'; the others where
// the element table gives its Z another value (its Z itself always).
bool ReadsAsAnotherValue(const Field& field, const SElement& read, const SElement& table, SRegionShape shape)
{
    if (std::strcmp(field.key, "Z_") == 0)
        return true;
    if (std::strcmp(field.key, "WeightFraction_") == 0)
        return shape.elements > 1;
    if (std::strcmp(field.key, "Density_") == 0 && shape.userDefinedDensity)
        return false;
    // The reader's oxygen and the table's differ in their last digits
    // (15.994 and 15.9994 g/mol): no run tells them apart.
    const double tabled = field.get(table);
    return std::abs(field.get(read) - tabled) > 1e-3 * std::abs(tabled);
}

// "Si, Z = 14" of the element as read.
std::string Naming(const SElement& element)
{
    return (element.Symbol.empty() ? std::string() : element.Symbol + ", ") + "Z = " + std::to_string(element.Z);
}

// The warning of element m of a region in section, or none.
std::optional<SReadWarning> ElementWarning(const CIniFile& ini, const std::string& section, const SElement& read,
                                           int m, SRegionShape shape)
{
    const SElement table = COptionSpecimenHandle::MakeTableElement(read.Z, read.WeightFraction);
    std::string firstKey, keys, taken, tabled;
    bool weight = false;
    for (const Field& f : COptionSpecimenHandle::ElementTable().Fields()) {
        const std::string key = COptionSpecimenHandle::ElementKey(f.key, m);
        if (f.role != EOptionRole::Read || Given(ini, section, key) || !ReadsAsAnotherValue(f, read, table, shape))
            continue;
        const bool first = firstKey.empty();
        if (first)
            firstKey = key;
        keys += (first ? "" : ", ") + key;
        taken += (first ? "" : ", ") + ShortNumber(f.get(read)) + UnitOf(f);
        weight = weight || std::strcmp(f.key, "WeightFraction_") == 0;
        if (std::strcmp(f.key, "Z_") != 0 && std::strcmp(f.key, "WeightFraction_") != 0)
            tabled += (tabled.empty() ? "" : ", ") + ShortNumber(f.get(table)) + UnitOf(f);
    }
    if (firstKey.empty())
        return std::nullopt;
    const std::string tableText = tabled.empty() ? std::string()
                                                 : ", where the element table gives " + table.Name
                                                       + " (Z = " + std::to_string(read.Z) + ") " + tabled;
    return SReadWarning{section, firstKey,
                        "[" + section + "] element " + std::to_string(m + 1) + " (" + Naming(read) + ") has no "
                            + keys + ": " + (keys.find(',') == std::string::npos ? "it reads" : "they read") + " as "
                            + taken + ", what stands for a missing key (oxygen's values"
                            + (weight ? ", a weight fraction of 1)" : ")") + tableText
                            + ". Write the element's values, or type its Z again in the region's element dialog "
                              "(\"Option element for the region\"), which fills them in."};
}

}  // namespace

std::vector<SReadWarning> MissingElementData(const CIniFile& ini, const SOptionSpecimen& specimen)
{
    std::vector<SReadWarning> warnings;
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const std::string section = COptionSpecimenHandle::RegionSection(static_cast<int>(r));
        const std::vector<SElement>& elements = specimen.Region[r].Element;
        const SRegionShape shape{static_cast<int>(elements.size()), specimen.UserDefinedDensity};
        for (std::size_t m = 0; m < elements.size(); ++m)
            if (auto warning = ElementWarning(ini, section, elements[m], static_cast<int>(m), shape))
                warnings.push_back(std::move(*warning));
    }
    return warnings;
}
