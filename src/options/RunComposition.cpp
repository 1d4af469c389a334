/*
 * Turns a region's stored elements into the composition and density a run uses, and finds what
 * keeps a run from using them. NormalisedElements takes the used slice and scales its weight
 * fractions to add up to 1. RunDensity picks the user's density or the mixture density of that
 * slice, and RunRegion derives the atomic fractions, atomic densities, totals and means from both;
 * RunSpecimen applies that to each used region. FindRunCompositionFault goes through the same
 * steps and stops at the first unusable value, and FindUnusableRegion asks it of each region in
 * turn.
 */
#include "options/RunComposition.h"

#include "options/SpecimenDepth.h"

#include "data/PhysicalConstants.h"
#include "data/ConvertIntToString.h"
#include "data/RoundDecimal.h"
#include "platform/CIniFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

std::size_t ElementsUsed(const SRegion& region)
{
    // NbElement is clamped to 0 through the stored count, so a negative count uses no element and
    // a larger one uses all stored: NbElement 5 with 3 stored gives 3.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(region.NbElement, 0, region.Element.size()));
}

// The key of element m (from 0) in a region's section: "Density_" and m + 1.
std::string ElementKey(const char* prefix, std::size_t m)
{
    // Keys count from 1: prefix "Density_" with m = 1 gives "Density_2".
    return prefix + ConvertIntToString(static_cast<int>(m) + 1);
}

// The first element with a weight fraction above 0 (the first one when none has).
std::size_t FirstWeighted(const std::vector<SElement>& elements)
{
    for (std::size_t m = 0; m < elements.size(); ++m)
        if (elements[m].WeightFraction > 0.0)
            return m;
    return 0;
}

double AtomicDensity(double density, const SElement& element)
{
    // g/cm3 divided by g/mol, times Avogadro's number, gives atoms per cm3; callers skip an atomic
    // mass of 0, which would divide by zero.
    return density * element.WeightFraction * PhysicalConstants::AvogadroNumber / element.AtomicMass;
}

// The weighted sums divide by the sum of the weight fractions when it is
// not 1, so that a composition whose fractions do not add up to 1 gives the
// values of the normalised one, as the run uses it.
double WeightSum(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.WeightFraction;
    return sum;
}

double Normalised(double weightedSum, const std::vector<SElement>& elements)
{
    const double weights = WeightSum(elements);
    // A sum of 0 or below is left undivided. E.g. weights 0.3 and 0.5 add up to 0.8, so a Z w sum
    // of 20 gives 25.
    return weights > 0.0 && weights != 1.0 ? weightedSum / weights : weightedSum;
}

}  // namespace

void ConvertToWeightFractions(std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (SElement& e : elements) {
        e.AtomicFraction = RoundDecimal(e.AtomicFraction, 5);
        e.AtomicMass = RoundDecimal(e.AtomicMass, 5);
        sum += e.AtomicFraction * e.AtomicMass;
    }
    sum = RoundDecimal(sum, 5);
    for (SElement& e : elements)
        e.WeightFraction = sum != 0.0 ? RoundDecimal(e.AtomicFraction * e.AtomicMass / sum, 5) : 0.0;
}

void ConvertToAtomicFractions(std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (SElement& e : elements) {
        e.WeightFraction = RoundDecimal(e.WeightFraction, 5);
        e.AtomicMass = RoundDecimal(e.AtomicMass, 5);
        if (e.AtomicMass != 0.0)
            sum += e.WeightFraction / e.AtomicMass;
    }
    // The sum divides unrounded: it is of the order of 0.005 for heavy
    // elements, where five decimals keep only three digits (pure gold by
    // weight would come out at 0.99941 atoms per atom).
    for (SElement& e : elements) {
        if (sum == 0.0 || e.AtomicMass == 0.0)
            e.AtomicFraction = 0.0;
        else
            e.AtomicFraction = RoundDecimal((e.WeightFraction / sum) / e.AtomicMass, 5);
    }
}

double TotalWeightFractionOf(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.WeightFraction;
    return RoundDecimal(sum, 5);
}

double TotalAtomicFractionOf(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.AtomicFraction;
    return RoundDecimal(sum, 5);
}

double MixtureDensityUnroundedOf(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        if (e.Density != 0.0)
            sum += e.WeightFraction / e.Density;
    if (sum == 0.0)
        return 0.0;
    const double weights = WeightSum(elements);
    // Dividing the weight sum by the sum equals using normalised fractions: w 0.5 at 2 and 8 g/cm3
    // gives 1 / 0.3125 = 3.2, and w 1 at both gives 2 / 0.625 = 3.2. Elements of density 0 still
    // count in the weight sum.
    return weights > 0.0 && weights != 1.0 ? weights / sum : 1.0 / sum;
}

double MixtureDensityOf(const std::vector<SElement>& elements)
{
    const double density = MixtureDensityUnroundedOf(elements);
    return density != 0.0 ? RoundDecimal(density, 4) : 0.0;
}

double MeanZOf(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.Z * e.WeightFraction;
    return RoundDecimal(Normalised(sum, elements), 4);
}

double MeanAtomicMassOf(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.WeightFraction * e.AtomicMass;
    return RoundDecimal(Normalised(sum, elements), 4);
}

double StoredWeightFractionSum(const SRegion& region)
{
    double sum = 0.0;
    // Only the used elements count, unlike WeightSum, which adds every entry of the list it is
    // given.
    for (std::size_t m = 0; m < ElementsUsed(region); ++m)
        sum += region.Element[m].WeightFraction;
    return sum;
}

std::vector<SElement> NormalisedElements(const SRegion& region)
{
    std::vector<SElement> elements(region.Element.begin(),
                                   region.Element.begin() + static_cast<std::ptrdiff_t>(ElementsUsed(region)));
    const double sum = StoredWeightFractionSum(region);
    // A sum of exactly 1 leaves every fraction as stored, to the bit.
    if (sum > 0.0 && sum != 1.0)
        for (SElement& e : elements)
            e.WeightFraction /= sum;
    return elements;
}

double RunDensity(const SRegion& region, bool userDefinedDensity)
{
    // The user's density is taken as stored and unrounded; otherwise the mixture density of the
    // normalised slice.
    if (userDefinedDensity)
        return region.MeanDensity;
    return MixtureDensityUnroundedOf(NormalisedElements(region));
}

SRegion RunRegion(const SRegion& region, bool userDefinedDensity)
{
    SRegion run = region;
    run.Element = NormalisedElements(region);
    // NbElement is reset to the slice's size so that the count and the list agree in the copy.
    run.NbElement = static_cast<std::int32_t>(run.Element.size());
    const double density = RunDensity(region, userDefinedDensity);
    // The editor's conversion rounds the fractions it reads: on a copy.
    std::vector<SElement> atomic = run.Element;
    ConvertToAtomicFractions(atomic);
    for (std::size_t m = 0; m < run.Element.size(); ++m) {
        SElement& e = run.Element[m];
        e.AtomicFraction = atomic[m].AtomicFraction;
        // An element of atomic mass 0 keeps the atomic density it had stored.
        if (e.AtomicMass != 0.0)
            e.AtomicDensity = AtomicDensity(density, e);
    }
    run.TotalWeightFraction = TotalWeightFractionOf(run.Element);
    run.TotalAtomicFraction = TotalAtomicFractionOf(run.Element);
    // TotalDensity is the mixture density to 4 decimals even when the user's density is on;
    // MeanDensity holds the density the run uses, unrounded.
    run.TotalDensity = MixtureDensityOf(run.Element);
    run.MeanDensity = density;
    run.MeanZ = MeanZOf(run.Element);
    run.MeanAtomicMass = MeanAtomicMassOf(run.Element);
    return run;
}

SOptionSpecimen RunSpecimen(const SOptionSpecimen& specimen)
{
    SOptionSpecimen run = specimen;
    // NbRegion is clamped like NbElement, so the resize only drops regions past that count.
    const auto regions =
        static_cast<std::size_t>(std::clamp<std::int64_t>(specimen.NbRegion, 0, specimen.Region.size()));
    run.Region.resize(regions);
    run.NbRegion = static_cast<std::int32_t>(regions);
    for (SRegion& region : run.Region)
        region = RunRegion(region, specimen.UserDefinedDensity);
    TakeTopAsWalked(run);
    return run;
}

namespace {

// A region whose weights or density leave it without matter.
SRunCompositionFault FindNoMatter(const std::vector<SElement>& elements, bool userDefinedDensity)
{
    // With the user's density on, that density is the key named; the last field marks the fault as
    // one of no matter.
    if (userDefinedDensity)
        return {"MeanDensity",
                "the density the user defined (UserDefinedDensity = 1) is 0 g/cm3: the electrons would cross the "
                "region as vacuum; give a density above 0",
                true};
    // Otherwise the first element with weight is named: weights 0, 0.4 and 0.6 name Density_2.
    return {ElementKey("Density_", FirstWeighted(elements)),
            "the elements with a weight fraction have a density of 0 g/cm3, so the region's density is 0 and the "
            "electrons would cross it as vacuum; give their densities above 0",
            true};
}

// The element whose share of the mean atomic mass, w x A, is the largest.
std::size_t HeaviestShare(const std::vector<SElement>& elements)
{
    // Ties keep the earlier element, and a NaN share never wins the comparison.
    std::size_t heaviest = 0;
    for (std::size_t m = 1; m < elements.size(); ++m)
        if (elements[m].WeightFraction * elements[m].AtomicMass
            > elements[heaviest].WeightFraction * elements[heaviest].AtomicMass)
            heaviest = m;
    return heaviest;
}

// The derived values of a region of matter (finite density above 0) that
// are not finite numbers: an atomic density, an atomic fraction, the mean
// atomic mass.
SRunCompositionFault FindNonFiniteDerivation(const SRegion& region, const std::vector<SElement>& elements,
                                             double density, bool userDefinedDensity)
{
    // The whole run region is derived to see the atomic fractions and mean atomic mass the run
    // would hold; its elements line up with the normalised list by index.
    const SRegion run = RunRegion(region, userDefinedDensity);
    for (std::size_t m = 0; m < elements.size(); ++m) {
        const std::string mass = CIniFile::FormatFloat(elements[m].AtomicMass) + " g/mol";
        // Atomic mass 0 is skipped because such an element keeps its stored atomic density; for
        // each element the atomic density is checked before the atomic fraction.
        if (elements[m].AtomicMass != 0.0 && !std::isfinite(AtomicDensity(density, elements[m])))
            return {ElementKey("AtomicDensity_", m),
                    "the atomic density derived from the density " + CIniFile::FormatFloat(density)
                        + " g/cm3, the weight fraction and the atomic mass " + mass + " is not a finite number"};
        if (!std::isfinite(run.Element[m].AtomicFraction))
            return {ElementKey("AtomicMass_", m), "the atomic fraction derived from the weight fractions and the "
                                                  "atomic mass "
                                                      + mass + " is not a finite number"};
    }
    if (!std::isfinite(run.MeanAtomicMass))
        return {ElementKey("AtomicMass_", HeaviestShare(elements)),
                "the mean atomic mass derived from the atomic masses and the weight fractions is not a finite "
                "number"};
    return {};
}

}  // namespace

SRunCompositionFault FindRunCompositionFault(const SRegion& region, bool userDefinedDensity)
{
    const std::vector<SElement> elements = NormalisedElements(region);
    if (elements.empty())
        return {};
    const double sum = StoredWeightFractionSum(region);
    // An infinite or NaN sum is named by the element, among all stored entries, with the largest w
    // x A.
    if (!std::isfinite(sum))
        return {ElementKey("WeightFraction_", HeaviestShare(region.Element)),
                "the weight fractions of the region add up to a number that is not finite"};
    if (!(sum > 0.0))
        return {ElementKey("WeightFraction_", 0),
                "the weight fractions of the region add up to 0, so it holds no matter; give at least one "
                "element a weight fraction above 0",
                true};
    const double density = RunDensity(region, userDefinedDensity);
    // Named by MeanDensity when the user set the density, else by the first weighted element's
    // density.
    if (!std::isfinite(density))
        return {userDefinedDensity ? "MeanDensity" : ElementKey("Density_", FirstWeighted(elements)),
                "the region's density is not a finite number"};
    // A density of 0 or below goes to FindNoMatter; only a density above 0 reaches the derivation
    // check.
    if (!(density > 0.0))
        return FindNoMatter(elements, userDefinedDensity);
    return FindNonFiniteDerivation(region, elements, density, userDefinedDensity);
}

SUnusableRegion FindUnusableRegion(const SOptionSpecimen& specimen)
{
    const auto regions =
        static_cast<std::size_t>(std::clamp<std::int64_t>(specimen.NbRegion, 0, specimen.Region.size()));
    // E.g. region 2 whose weights add up to 0 is passed over, while region 2 with a density that
    // is not finite is returned; region 1 is returned for any fault.
    for (std::size_t r = 0; r < regions; ++r) {
        SRunCompositionFault fault = FindRunCompositionFault(specimen.Region[r], specimen.UserDefinedDensity);
        if (fault && (r == 0 || !fault.noMatter))
            return {static_cast<int>(r), std::move(fault)};
    }
    return {};
}
