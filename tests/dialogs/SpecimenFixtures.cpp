/*
 * Builds specimen records for dialog tests. MakeElement takes element data from the tables.
 * SetRegionElements fills one region and derives its fractions, label, means and totals from that
 * element list. MakeSpecimen resets a working handle, lays out its regions by type, fills each
 * one, computes atomic densities and copies the result out as a record.
 */
#include "SpecimenFixtures.h"

#include "dialogs/SpecimenLists.h"

SElement MakeElement(int Z, double weightFraction)
{
    return COptionSpecimenHandle::MakeTableElement(Z, weightFraction);
}

void SetRegionElements(COptionSpecimenHandle& h, int region, std::vector<SElement> elements)
{
    // Atomic fractions are computed on the local copy before storing, so every stored element and
    // every derived mean and total sees them.
    COptionSpecimenHandle::ComputeAtomicFractions(elements);
    const int count = static_cast<int>(elements.size());
    // The region's element list must be sized to the count before SetElement writes into slots 0
    // to count-1.
    ResizeElementList(h, region, count);
    for (int k = 0; k < count; ++k)
        h.SetElement(region, k, elements[k]);
    h.SetLabel(region, COptionSpecimenHandle::JoinElementSymbols(elements));
    h.SetMeanZ(region, COptionSpecimenHandle::ComputeMeanZ(elements));
    h.SetMeanDensity(region, COptionSpecimenHandle::ComputeMixtureDensity(elements));
    h.SetMeanAtomicMass(region, COptionSpecimenHandle::ComputeMeanAtomicMass(elements));
    h.SetTotalWeightFraction(region, COptionSpecimenHandle::ComputeTotalWeightFraction(elements));
    h.SetTotalAtomicFraction(region, COptionSpecimenHandle::ComputeTotalAtomicFraction(elements));
    h.SetTotalDensity(region, h.GetTotalDensity(region));
}

SOptionSpecimen MakeSpecimen(int type, const std::vector<std::vector<SElement>>& regions)
{
    COptionSpecimenHandle h;
    // Defaults give the specimen box whose bounds each region copies below.
    h.ResetToDefault();
    h.SetTypeSpecimen(static_cast<std::int8_t>(type));
    const int count = static_cast<int>(regions.size());
    ResizeRegionList(h, count);
    for (int i = 0; i < count; ++i) {
        h.SethXMinRegion(i, h.GethXMinSpecimen());
        h.SethXMaxRegion(i, h.GethXMaxSpecimen());
        h.SethYMinRegion(i, h.GethYMinSpecimen());
        h.SethYMaxRegion(i, h.GethYMaxSpecimen());
        h.SethZMinRegion(i, h.GethZMinSpecimen());
        h.SethZMaxRegion(i, h.GethZMaxSpecimen());
        // Type 1 stacks layers downward in Z. With 3 regions: region 0 spans 0 to -100, region 1
        // spans -100 to -200, and region 2 spans -200 down to the specimen's bottom.
        if (type == 1) {
            h.SethZMaxRegion(i, i == 0 ? 0.0 : -100.0 * i);
            h.SethZMinRegion(i, i == count - 1 ? h.GethZMinSpecimen() : -100.0 * (i + 1));
        } else if (type == 2) {
            h.SethYMinRegion(i, i == 0 ? h.GethYMinSpecimen() : 250.0 * i);
            h.SethYMaxRegion(i, i == count - 1 ? h.GethYMaxSpecimen() : 250.0 * (i + 1));
        }
        SetRegionElements(h, i, regions[i]);
    }
    // Atomic densities are computed only after every region is filled, since they depend on each
    // region's elements and density.
    h.ComputeAtomicDensities();
    SOptionSpecimen record;
    h.GetOption(record);
    return record;
}
