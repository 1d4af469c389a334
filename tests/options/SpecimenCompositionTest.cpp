/*
 * Checks COptionSpecimenHandle's static element table and its composition arithmetic: lookups by
 * symbol and name, per-element constants, J and K by atomic number, and conversions between weight
 * and atomic fractions with the mixture means built on them. Expected values are fixed decimals
 * compared with EXPECT_DOUBLE_EQ, so the handle's results must come rounded to those places.
 */
#include "options/COptionSpecimenHandle.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

namespace {

using H = COptionSpecimenHandle;

// Builds an element by hand so each test sets every input itself; only Symbol comes from the
// table.
SElement Element(int Z, double w, double x, double density, double A)
{
    SElement e;
    e.Z = Z;
    e.Symbol = H::GetElementSymbol(Z);
    e.WeightFraction = w;
    e.AtomicFraction = x;
    e.Density = density;
    e.AtomicMass = A;
    return e;
}

TEST(SpecimenComposition, LookUps)
{
    EXPECT_EQ(H::FindZBySymbol("O"), 8);
    // There is no trimming and no partial match: a leading space, an empty string or an unknown
    // pair gives 0. Z = 106 is the highest the table answers for, since symbol 107 is empty.
    EXPECT_EQ(H::FindZBySymbol(" O"), 0);
    EXPECT_EQ(H::FindZBySymbol("Unh"), 106);
    EXPECT_EQ(H::FindZBySymbol(""), 0);
    EXPECT_EQ(H::FindZBySymbol("Qz"), 0);
    // Both spellings of a name spelt two ways, in any letter case; nothing
    // near a name or a symbol is taken for it.
    const std::pair<const char*, int> names[] = {
        {"Aluminium", 13}, {"aluminum", 13}, {"ALUMINUM", 13}, {"Sulfur", 16},   {"sulphur", 16}, {"SULPHUR", 16},
        {"Cesium", 55},    {"caesium", 55},  {"CAESIUM", 55},  {"Fe2+", 0},      {"SiO2", 0},     {"Sii", 0},
        {"Silicone", 0},   {"Wolfram", 0},   {"Iron(III)", 0}, {"Aluminum ", 0},
    };
    for (const auto& [name, Z] : names)
        EXPECT_EQ(H::FindZByName(name), Z) << name;
    for (const char* symbol : {"Fe2+", "SiO2", "Sii", "Aluminum"})
        EXPECT_EQ(H::FindZBySymbol(symbol), 0) << symbol;
    // A symbol or a name in any letter case is its element's alone.
    for (int Z = 1; Z <= 106; ++Z) {
        // Each text is paired with its own finder, so both lookups share one loop; the text folded
        // to either case must still give the same Z.
        for (const auto& [text, find] : {std::pair{H::GetElementSymbol(Z), &H::FindZBySymbol},
                                         std::pair{H::GetElementName(Z), &H::FindZByName}}) {
            std::string upper = text, lower = text;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(find(upper), Z) << upper;
            EXPECT_EQ(find(lower), Z) << lower;
        }
    }
    EXPECT_EQ(H::GetElementName(29), "Copper");
    EXPECT_EQ(H::GetElementSymbol(107), "");
    EXPECT_EQ(H::GetElementSymbol(0), "");
    // Element 97 has an atomic mass but density 0, and 104 has plasmon energy 0, so a zero from
    // these getters does not mean the element is unknown.
    EXPECT_EQ(H::GetElementDensity(97), 0.0);
    EXPECT_GT(H::GetElementAtomicMass(97), 0.0);
    EXPECT_DOUBLE_EQ(H::GetElementDensity(29), 8.96);
    EXPECT_EQ(H::GetElementPlasmonEnergy(104), 0.0);
}

TEST(SpecimenComposition, MeanIonisationPotentialAndJoyLuoFactor)
{
    const struct {
        int Z;
        double J;
    } potentials[] = {{8, 92.0}, {13, 149.5}, {14, 172.25336}, {29, 314.05142}, {79, 796.6747}};
    for (const auto& c : potentials)
        EXPECT_DOUBLE_EQ(H::ComputeMeanIonisationPotential(c.Z), c.J) << c.Z;
    const struct {
        int Z;
        double k;
    } factors[] = {{8, 0.7927}, {13, 0.80707}, {29, 0.83139}, {79, 0.8628}};
    for (const auto& c : factors)
        EXPECT_DOUBLE_EQ(H::ComputeK(c.Z), c.k) << c.Z;
}

TEST(SpecimenComposition, IronNickelFractionsAndMeans)
{
    std::vector<SElement> feNi{Element(26, 0.5, 0, 7.86, 55.847), Element(28, 0.5, 0, 8.9, 58.7)};
    // The mixture density is the inverse of the summed w / density: 1 / (0.5 / 7.86 + 0.5 / 8.9) =
    // 8.34773, rounded to 8.3477.
    EXPECT_DOUBLE_EQ(H::ComputeMixtureDensity(feNi), 8.3477);
    // Atomic fractions are w / A normalised: 0.5 / 55.847 = 0.0089531 and 0.5 / 58.7 = 0.0085179,
    // so Fe gets 0.0089531 / 0.017471 = 0.51245.
    H::ComputeAtomicFractions(feNi);
    EXPECT_DOUBLE_EQ(feNi[0].AtomicFraction, 0.51245);
    EXPECT_DOUBLE_EQ(feNi[1].AtomicFraction, 0.48755);
    EXPECT_DOUBLE_EQ(H::ComputeTotalAtomicFraction(feNi), 1.0);
    H::ComputeWeightFractions(feNi);
    EXPECT_DOUBLE_EQ(feNi[0].WeightFraction, 0.5);
    EXPECT_DOUBLE_EQ(feNi[1].WeightFraction, 0.5);
    // Both means weight by weight fraction: (26 + 28) / 2 = 27 and (55.847 + 58.7) / 2 = 57.2735.
    // Weighting by atomic fraction would give a mean Z of 26.975.
    EXPECT_DOUBLE_EQ(H::ComputeMeanZ(feNi), 27.0);
    EXPECT_DOUBLE_EQ(H::ComputeMeanAtomicMass(feNi), 57.2735);
    EXPECT_EQ(H::JoinElementSymbols(feNi), "FeNi");
}

// One element by weight is all of the specimen's atoms, however heavy: the
// sum of w / A (0.00508 for gold at five decimals) is not rounded before it
// divides.
TEST(SpecimenComposition, PureElementByWeight)
{
    for (int Z : {1, 26, 79, 82, 92}) {
        std::vector<SElement> pure{H::MakeTableElement(Z, 1.0)};
        H::ComputeAtomicFractions(pure);
        EXPECT_EQ(pure[0].AtomicFraction, 1.0) << Z;
        EXPECT_EQ(H::ComputeTotalAtomicFraction(pure), 1.0) << Z;
    }
}

TEST(SpecimenComposition, SilicaWeightFractions)
{
    // Weight fractions are x * A normalised: 0.33333 * 28.0855 = 9.3618 and 0.66667 * 15.9994 =
    // 10.6663, so Si gets 9.3618 / 20.0281 = 0.46743.
    std::vector<SElement> sio2{Element(14, 0, 0.33333, 2.33, 28.0855), Element(8, 0, 0.66667, 1.429, 15.9994)};
    H::ComputeWeightFractions(sio2);
    EXPECT_DOUBLE_EQ(sio2[0].WeightFraction, 0.46743);
    EXPECT_DOUBLE_EQ(sio2[1].WeightFraction, 0.53257);
}

TEST(SpecimenComposition, AtomicDensities)
{
    SRegion oxygen;
    oxygen.NbElement = 1;
    oxygen.Element = {Element(8, 1.0, 1.0, 1.429, 15.994)};
    // A lone element's atomic density is density * 6.02205e23 / A, which is 1.429 * 6.02205e23 /
    // 15.994 = 5.3805e22 per cm3.
    H::ComputeRegionAtomicDensities(oxygen);
    EXPECT_NEAR(oxygen.Element[0].AtomicDensity, 5.3805e22, 0.0001e22);
    EXPECT_DOUBLE_EQ(oxygen.Element[0].AtomicDensity, 1.429 * 6.02205e23 / 15.994);

    SRegion noDensity;
    noDensity.NbElement = 2;
    noDensity.Element = {Element(26, 0.5, 0, 0, 55.847), Element(28, 0.5, 0, 0, 58.7)};
    // A stale value is planted first, so the checks below show that a zero mixture density
    // overwrites it with 0 rather than leaving it.
    noDensity.Element[0].AtomicDensity = 3.0;
    EXPECT_EQ(H::ComputeMixtureDensity(noDensity.Element), 0.0);
    H::ComputeRegionAtomicDensities(noDensity);
    EXPECT_EQ(noDensity.Element[0].AtomicDensity, 0.0);
    EXPECT_EQ(noDensity.Element[1].AtomicDensity, 0.0);

    // An empty list gives 0, or an empty string, from each sum, mean and join, and does not fail.
    const std::vector<SElement> none;
    EXPECT_EQ(H::ComputeTotalWeightFraction(none), 0.0);
    EXPECT_EQ(H::ComputeMixtureDensity(none), 0.0);
    EXPECT_EQ(H::ComputeMeanZ(none), 0.0);
    EXPECT_EQ(H::JoinElementSymbols(none), "");
}

}  // namespace
