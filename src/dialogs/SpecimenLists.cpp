#include "dialogs/SpecimenLists.h"

#include "options/COptionSpecimenHandle.h"

void ResizeRegionList(COptionSpecimenHandle& h, int count)
{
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
