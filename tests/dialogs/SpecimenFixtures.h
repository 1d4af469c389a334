#pragma once

#include "options/COptionSpecimenHandle.h"
#include "options/SOptionSpecimen.h"

#include <QString>

#include <sstream>
#include <vector>

// An element of atomic number Z at a weight fraction, its data from the
// element tables (atomic fraction to be computed).
SElement MakeElement(int Z, double weightFraction);

// Fills region i of the working copy with elements, their atomic fractions
// and the region's label, density and means as the element dialog gives
// them.
void SetRegionElements(COptionSpecimenHandle& handle, int region, std::vector<SElement> elements);

// A specimen of the given type with one region per element list, stacked
// 100 nm apart downwards (type 1), side by side in Y (type 2) or all filling
// the box (type 0); atomic densities computed.
SOptionSpecimen MakeSpecimen(int type, const std::vector<std::vector<SElement>>& regions);

// The record as the simulation file writes it: equal texts, equal records.
template <class T>
QString RecordText(const T& record)
{
    std::ostringstream text;
    text << record;
    return QString::fromStdString(text.str());
}
