#include "options/DensityConsistency.h"

#include "options/AgreesWithDerived.h"
#include "options/COptionSpecimenHandle.h"
#include "options/RunComposition.h"
#include "options/SOptionSpecimen.h"
#include "platform/CWarningSink.h"
#include "data/ListedText.h"
#include "data/ShortNumber.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// The absolute part of the densities' agreement (AgreesWithDerived).
constexpr double kDensityStep = 1e-4;

const char* const kHowToGive = " (in the Specimen dialog: check User Defined Density and type the density in the "
                               "region's Mean Density (g/cm^3))";

std::string Density(double value) { return ShortNumber(value) + " g/cm3"; }

// A density key of a region as the file gives it, and the value of the run
// that it differs from.
struct SGivenDensity {
    const char* key;
    double value;
    double run;
};

// One region at hand: its values, the run's, and its words.
struct SDensityRegion {
    const SRegion& stored;
    SRegion run;
    std::string section;
    std::string where;  // "x.kvc: region 1 (SiO2)"
    const std::vector<SSettingKey>& notInFile;

    bool Given(const char* key, double value) const
    {
        const double defaultValue = COptionSpecimenHandle::RegionTable().Find(key)->defaultValue;
        return !FilledByReader(notInFile, section, key, value, defaultValue);
    }

    // "with UserDefinedDensity = 0", or with no such key in the file.
    std::string WithMixture(const SOptionSpecimen& specimen) const
    {
        return COptionSpecimenHandle::Table().Held(notInFile, "UserDefinedDensity", specimen)
                   ? "with UserDefinedDensity = 0"
                   : "with no UserDefinedDensity in the file";
    }
};

// Whether a region holds more than one element with a weight: two atomic
// numbers among the elements the run takes.
bool HoldsSeveralElements(const SRegion& run)
{
    int first = 0;
    for (const SElement& e : run.Element) {
        if (!(e.WeightFraction > 0.0))
            continue;
        if (first != 0 && e.Z != first)
            return true;
        first = e.Z;
    }
    return false;
}

// The elements that are no metals: the nonmetals, the noble gases and the
// metalloids (B, Si, Ge, As, Sb, Te). Metals mix near the mixture of their
// densities (iron-nickel, brass: within a few per cent); a compound with
// one of these does not (SiO2 1.744 for 2.65, SiC 2.41 for 3.21 g/cm3).
bool IsNoMetal(int Z)
{
    static const int kNoMetals[] = {1,  2,  5,  6,  7,  8,  9,  10, 14, 15, 16, 17,
                                    18, 32, 33, 34, 35, 36, 51, 52, 53, 54, 85, 86};
    return std::find(std::begin(kNoMetals), std::end(kNoMetals), Z) != std::end(kNoMetals);
}

// The share of a region's atoms, in whole per cent, from which its
// elements that are no metals make it a compound whose mixture density is
// off. Below it they are traces or a phase of their own, and the mixture
// comes within a few per cent: 316 steel with its Si and C (2 % of its
// atoms) at 7.73 for 7.99 g/cm3, cast iron of 4 wt% C (16 %, as graphite)
// at 7.28 for about 7.2. From it on they are bound in the compound:
// cementite, Fe3C (25 %), at 6.93 for 7.69, WC (50 %) at 13.9 for 15.6,
// SiO2 (100 %) at 1.744 for 2.65 g/cm3. In whole per cent, so that the
// share the line shows says why, and a compound at the bound (Fe4N,
// Fe80B20) counts whatever the digits of its weight fractions.
constexpr long kCompoundPercent = 20;

// Those elements of a compound, "Si and O", with the share of the atoms
// they make in whole per cent; no symbols for one element, for metals
// alone, or for a share below kCompoundPercent.
struct SNoMetals {
    std::string symbols;
    long percent = 0;
};

SNoMetals NoMetalsOfCompound(const SRegion& run)
{
    if (!HoldsSeveralElements(run))
        return {};
    std::vector<std::string> symbols;
    double noMetals = 0.0;
    double all = 0.0;
    for (const SElement& e : run.Element) {
        if (!(e.WeightFraction > 0.0))
            continue;
        all += e.AtomicFraction;
        if (!IsNoMetal(e.Z))
            continue;
        noMetals += e.AtomicFraction;
        symbols.push_back(COptionSpecimenHandle::GetElementSymbol(e.Z));
    }
    const long percent = all > 0.0 ? std::lround(noMetals / all * 100.0) : 0;
    if (symbols.empty() || percent < kCompoundPercent)
        return {};
    return {ListedText(symbols), percent};
}

// The densities the file gives that the run does not use (MeanDensity
// against the mixture, TotalDensity against the mixture to 4 decimals).
std::vector<SGivenDensity> DensitiesNotRun(const SDensityRegion& r)
{
    const SGivenDensity candidates[] = {
        {"MeanDensity", r.stored.MeanDensity, r.run.MeanDensity},
        {"TotalDensity", r.stored.TotalDensity, r.run.TotalDensity},
    };
    std::vector<SGivenDensity> given;
    for (const SGivenDensity& d : candidates)
        if (r.Given(d.key, d.value) && !AgreesWithDerived(d.value, d.run, kDensityStep))
            given.push_back(d);
    return given;
}

std::string Listed(const std::vector<SGivenDensity>& densities, bool run)
{
    std::vector<std::string> items;
    for (const SGivenDensity& d : densities)
        items.push_back(std::string(d.key) + " = " + ShortNumber(run ? d.run : d.value));
    return ListedText(items);
}

// The density the run gives a region of UserDefinedDensity = 0, in words.
std::string DerivedDensity(const SDensityRegion& r, bool severalElements)
{
    const std::string density = Density(r.run.MeanDensity);
    return severalElements ? "the mixture of its elements' densities, 1 / sum(w / rho) = " + density
                           : "its element's density, " + density;
}

// What the run does with a region of UserDefinedDensity = 0 where the file
// gives other densities (given) or region 1 is a compound with elements
// that are no metals (noMetals; no symbols otherwise); withMixture says how
// the file sets UserDefinedDensity.
std::string TellDerivedDensity(const SDensityRegion& r, const std::vector<SGivenDensity>& given,
                               const SNoMetals& noMetals, const std::string& withMixture)
{
    const bool compound = !noMetals.symbols.empty();
    std::string text = given.empty()
                           ? r.where + " is a compound with " + noMetals.symbols + " ("
                                 + std::to_string(noMetals.percent) + " % of its atoms), and " + withMixture
                           : r.where + " stores " + Listed(given, false) + " g/cm3, but " + withMixture;
    text += " the run gives it " + DerivedDensity(r, HoldsSeveralElements(r.run));
    if (compound)
        text += ", not the compound's own density: every length in nm (depths, ranges, the depth axis of phi-rho-z)"
                " goes as 1 / density";
    if (given.empty())
        return text + ". To run at the compound's density, set UserDefinedDensity = 1 and MeanDensity = that"
               + " density in g/cm3" + kHowToGive + ".";
    const SGivenDensity& meant = given.front();
    const bool inMeanDensity = std::string(meant.key) == "MeanDensity";
    text += ". To run at " + Density(meant.value) + ", set UserDefinedDensity = 1"
            + (inMeanDensity ? std::string() : " and MeanDensity = " + ShortNumber(meant.value)) + kHowToGive;
    // Region 1 of several elements keeps its line as long as it runs so.
    if (compound)
        return text + ".";
    return text + "; to run at " + Density(r.run.MeanDensity) + ", write " + Listed(given, true)
           + " to silence this.";
}

void CheckRegionDensity(const SDensityRegion& r, const SOptionSpecimen& specimen, CWarningSink& warnings)
{
    if (specimen.UserDefinedDensity) {
        if (!r.Given("MeanDensity", r.stored.MeanDensity))
            warnings.Add(r.where + ": UserDefinedDensity = 1, but the file gives no MeanDensity for the region, so"
                         + " the run uses the default, " + Density(r.stored.MeanDensity)
                         + ". Write the region's density in MeanDensity" + kHowToGive + " to silence this.");
        return;
    }
    const std::vector<SGivenDensity> given = DensitiesNotRun(r);
    const SNoMetals noMetals = NoMetalsOfCompound(r.run);
    if (!given.empty() || !noMetals.symbols.empty())
        warnings.Add(TellDerivedDensity(r, given, noMetals, r.WithMixture(specimen)));
}

}  // namespace

void CheckRegionDensities(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                          const std::vector<SSettingKey>& notInFile)
{
    // The walk runs through region 1 alone; the others' densities give only
    // the thin-film values of their X-ray results (CheckRegionsUsed).
    if (specimen.Region.empty())
        return;
    const SRegion& region = specimen.Region[0];
    // What the run refuses, or a region without matter, is told elsewhere.
    if (FindRunCompositionFault(region, specimen.UserDefinedDensity))
        return;
    const std::string where =
        source + ": region 1" + (region.Label.empty() ? std::string() : " (" + region.Label + ")");
    const SDensityRegion r{region, RunRegion(region, specimen.UserDefinedDensity),
                           COptionSpecimenHandle::RegionSection(0), where, notInFile};
    CheckRegionDensity(r, specimen, warnings);
}
