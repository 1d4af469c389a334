/*
 * Grows or shrinks a specimen's region list, or one region's element list, one entry at a time,
 * advancing the stored count after every add or remove so that the loop condition sees the change.
 * It also maps an element row key to the field name shown in messages.
 */
#include "dialogs/SpecimenLists.h"

#include "options/COptionSpecimenHandle.h"

#include <utility>

void ResizeRegionList(COptionSpecimenHandle& h, int count)
{
    // Only one of the two loops runs; a count already equal to the stored one changes nothing.
    while (h.GetNbRegion() < count) {
        h.AddRegion();
        h.SetNbRegion(h.GetNbRegion() + 1);
    }
    while (h.GetNbRegion() > count) {
        h.RemoveRegion();
        h.SetNbRegion(h.GetNbRegion() - 1);
    }
}

void ResizeElementList(COptionSpecimenHandle& h, int region, int count)
{
    while (h.GetNbElement(region) < count) {
        h.AddElement(region);
        h.SetNbElement(region, h.GetNbElement(region) + 1);
    }
    while (h.GetNbElement(region) > count) {
        h.RemoveElement(region);
        h.SetNbElement(region, h.GetNbElement(region) - 1);
    }
}

QString ElementFieldName(std::string_view row)
{
    static const std::pair<std::string_view, const char*> names[] = {
        {"Z_", "Z"},
        {"WeightFraction_", "Weight Fraction"},
        {"AtomicFraction_", "Atomic Fraction"},
        {"Density_", "Density"},
        {"AtomicDensity_", "Atomic Density"},
        {"AtomicMass_", "Atomic Mass"},
        {"FermiEnergy_", "Fermi Energy"},
        {"kFermi_", "k Fermi"},
        {"PlasmonEenrgy_", "Plasmon Energy"},
        {"J_", "J"},
        {"K_", "K"},
    };
    for (const auto& [key, name] : names)
        if (key == row)
            return name;
    // A key not in the table is returned unchanged as the field name.
    return QString::fromUtf8(row.data(), static_cast<int>(row.size()));
}
