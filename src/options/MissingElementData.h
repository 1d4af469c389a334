#pragma once

#include "options/SReadWarning.h"
#include "options/SElement.h"

#include <string>
#include <vector>

class CIniFile;

// Where a region's elements are read: its section, and whether the user
// gives the region's density (the element densities weigh nothing then).
struct SRegionPlace {
    std::string section;
    bool userDefinedDensity = false;
};

// What a configuration file leaves out of a region's elements, filled in as
// the element dialog fills an element whose Z is typed
// (COptionSpecimenHandle::MakeTableElement). The run reads an element's Z_n,
// WeightFraction_n, Density_n (where the region's density is the mixture of
// its elements', UserDefinedDensity = 0), AtomicMass_n, J_n and K_n; its
// Symbol_n names its X-ray line files and Name_n is shown. A text key the
// file does not hold, or a number key it does not hold or holds empty, is
// missing; elements hold what the reader gave them (a missing key's
// default, oxygen's values) and are completed here:
//  - an element's Z is Z_n, or else the element its Symbol_n names, or
//    else the one its Name_n names, letter case aside (FindZBySymbol,
//    FindZByName, within the elements a file may hold); the texts stay
//    as written;
//  - with that Z, every value of the element table that is missing comes
//    from it, as the dialog gives it (ElementTableValues, the symbol and
//    the name): a density also where the user's MeanDensity stands for the
//    elements' (the run does not read it, a save writes it), and the Fermi
//    and plasmon energies, which no run reads;
//  - an element with none of these stays as read: it runs as oxygen, with
//    the values that stand for its missing keys;
//  - a missing weight fraction stays 1.
// What the region's elements lacked that the run reads or that names them
// (a weight fraction only beside other elements) is told into warnings, when
// given, a line per region where its elements are alike
// (DescribeElementFills); an element that runs as oxygen for want of
// anything that names it in a line of its own. A file the program wrote
// holds every key: nothing is filled in or warned of. Nor is anything in a
// region whose section the file does not hold: that region is the default
// one, as any section a file leaves out is its default.
void FillMissingElementData(const CIniFile& ini, const SRegionPlace& place, std::vector<SElement>& elements,
                            std::vector<SReadWarning>* warnings);

// How the run reads an element's value of the element table: always; only
// where it takes the mixture density (UserDefinedDensity = 0); never (the
// element dialog shows it).
enum class EElementValueUse { Run, Mixture, Shown };

// The element data that the element table gives, in the file's order of
// keys: the key's prefix, the field, its unit as messages write it, and how
// the run reads it.
struct SElementTableValue {
    const char* prefix;
    double SElement::*field;
    const char* unit;
    EElementValueUse use;

    bool RunReads(bool userDefinedDensity) const
    {
        return use == EElementValueUse::Run || (use == EElementValueUse::Mixture && !userDefinedDensity);
    }
};
const std::vector<SElementTableValue>& ElementTableValues();
