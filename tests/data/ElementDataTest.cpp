/*
 * Pins the per-element reference tables through spot values, per-table presence ranges, ordering
 * rules, tolerance checks against measured values, and the symbol, name and file-symbol strings.
 * Each table is a std::array of ElementCount doubles indexed by Z - 1. FixedRows and ToLower feed
 * the value and string tests. ResultFolderSymbol and the atomic-number validation helpers are
 * called directly with in-range and out-of-range input. A zero in a numeric table means the
 * element lacks that quantity, and several tests rely on this to skip entries or to expect them.
 */
#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "data/PhysicalConstants.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Table = std::array<double, ElementCount>;

// One expected cell: a label for failure messages, the table to read, the 1-based atomic number
// and the exact value.
struct Row {
    const char* table;
    // Points into one of the global tables; line tables are addressed as &LineEnergy[index], and
    // each has the same Table type.
    const Table* values;
    int z;
    double expected;
};

// Casting to unsigned char before std::tolower keeps bytes above 127 from reaching it as negative
// values, which std::tolower does not accept.
std::string ToLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Every fixed row of the numeric tables.
const std::vector<Row>& FixedRows()
{
    // clang-format off
    static const std::vector<Row> rows = {
        // Densities (gases as g/L values).
        {"Density", &ElementDensity, 1, 0.0899},   {"Density", &ElementDensity, 2, 0.1787},
        {"Density", &ElementDensity, 7, 1.251},    {"Density", &ElementDensity, 8, 1.429},
        {"Density", &ElementDensity, 9, 1.696},    {"Density", &ElementDensity, 10, 0.901},
        {"Density", &ElementDensity, 17, 3.17},    {"Density", &ElementDensity, 18, 1.784},
        {"Density", &ElementDensity, 36, 3.74},    {"Density", &ElementDensity, 54, 5.89},
        {"Density", &ElementDensity, 86, 9.91},    {"Density", &ElementDensity, 4, 1.85},
        {"Density", &ElementDensity, 6, 2.62},     {"Density", &ElementDensity, 13, 2.7},
        {"Density", &ElementDensity, 14, 2.33},    {"Density", &ElementDensity, 26, 7.86},
        {"Density", &ElementDensity, 29, 8.96},    {"Density", &ElementDensity, 32, 5.32},
        {"Density", &ElementDensity, 47, 10.5},    {"Density", &ElementDensity, 79, 19.3},
        {"Density", &ElementDensity, 92, 18.9},    {"Density", &ElementDensity, 85, 1.0},
        {"Density", &ElementDensity, 87, 1.0},     {"Density", &ElementDensity, 96, 13.511},
        // Atomic masses.
        {"Mass", &ElementAtomicMass, 1, 1.0079},    {"Mass", &ElementAtomicMass, 2, 4.0026},
        {"Mass", &ElementAtomicMass, 6, 12.011},    {"Mass", &ElementAtomicMass, 7, 14.0067},
        {"Mass", &ElementAtomicMass, 8, 15.9994},   {"Mass", &ElementAtomicMass, 13, 26.98154},
        {"Mass", &ElementAtomicMass, 14, 28.0855},  {"Mass", &ElementAtomicMass, 22, 47.9},
        {"Mass", &ElementAtomicMass, 26, 55.847},   {"Mass", &ElementAtomicMass, 28, 58.7},
        {"Mass", &ElementAtomicMass, 29, 63.546},   {"Mass", &ElementAtomicMass, 47, 107.868},
        {"Mass", &ElementAtomicMass, 79, 196.9665}, {"Mass", &ElementAtomicMass, 82, 207.2},
        {"Mass", &ElementAtomicMass, 92, 238.029},  {"Mass", &ElementAtomicMass, 43, 98},
        {"Mass", &ElementAtomicMass, 61, 145},      {"Mass", &ElementAtomicMass, 84, 209},
        {"Mass", &ElementAtomicMass, 85, 210},      {"Mass", &ElementAtomicMass, 86, 222},
        {"Mass", &ElementAtomicMass, 87, 223},      {"Mass", &ElementAtomicMass, 94, 244},
        {"Mass", &ElementAtomicMass, 95, 243},      {"Mass", &ElementAtomicMass, 96, 247},
        {"Mass", &ElementAtomicMass, 97, 247},      {"Mass", &ElementAtomicMass, 98, 251},
        {"Mass", &ElementAtomicMass, 99, 252},      {"Mass", &ElementAtomicMass, 100, 257},
        {"Mass", &ElementAtomicMass, 101, 258},     {"Mass", &ElementAtomicMass, 102, 259},
        {"Mass", &ElementAtomicMass, 103, 260},     {"Mass", &ElementAtomicMass, 104, 261},
        {"Mass", &ElementAtomicMass, 105, 262},     {"Mass", &ElementAtomicMass, 106, 263},
        {"Mass", &ElementAtomicMass, 88, 226.0254}, {"Mass", &ElementAtomicMass, 89, 227.0278},
        {"Mass", &ElementAtomicMass, 90, 232.0381}, {"Mass", &ElementAtomicMass, 91, 231.0359},
        {"Mass", &ElementAtomicMass, 93, 237.0482},
        // Edges.
        {"K", &EdgeEnergyK, 1, 14},        {"K", &EdgeEnergyK, 6, 283},
        {"K", &EdgeEnergyK, 8, 531},       {"K", &EdgeEnergyK, 13, 1559},
        {"K", &EdgeEnergyK, 14, 1838},     {"K", &EdgeEnergyK, 26, 7111},
        {"K", &EdgeEnergyK, 29, 8980},     {"K", &EdgeEnergyK, 47, 25517},
        {"K", &EdgeEnergyK, 79, 80713},    {"K", &EdgeEnergyK, 92, 115591},
        {"K", &EdgeEnergyK, 96, 128088},
        {"L3", &EdgeEnergyL3, 10, 22},     {"L3", &EdgeEnergyL3, 13, 72},
        {"L3", &EdgeEnergyL3, 14, 98},     {"L3", &EdgeEnergyL3, 26, 708},
        {"L3", &EdgeEnergyL3, 29, 933},    {"L3", &EdgeEnergyL3, 47, 3352},
        {"L3", &EdgeEnergyL3, 79, 11919},  {"L3", &EdgeEnergyL3, 92, 17163},
        {"L3", &EdgeEnergyL3, 96, 18990},
        {"M5", &EdgeEnergyM5, 57, 832},    {"M5", &EdgeEnergyM5, 79, 2220},
        {"M5", &EdgeEnergyM5, 82, 2502},   {"M5", &EdgeEnergyM5, 83, 2603},
        {"M5", &EdgeEnergyM5, 90, 3325},   {"M5", &EdgeEnergyM5, 91, 3442},
        {"M5", &EdgeEnergyM5, 92, 3545},
        // Lines.
        {"Ka1", &LineEnergy[LineEnergyKa1], 3, 52},     {"Ka1", &LineEnergy[LineEnergyKa1], 4, 110},
        {"Ka1", &LineEnergy[LineEnergyKa1], 5, 185},    {"Ka1", &LineEnergy[LineEnergyKa1], 6, 282},
        {"Ka1", &LineEnergy[LineEnergyKa1], 7, 392},    {"Ka1", &LineEnergy[LineEnergyKa1], 8, 523},
        {"Ka1", &LineEnergy[LineEnergyKa1], 13, 1487},  {"Ka1", &LineEnergy[LineEnergyKa1], 14, 1740},
        {"Ka1", &LineEnergy[LineEnergyKa1], 26, 6403},  {"Ka1", &LineEnergy[LineEnergyKa1], 29, 8047},
        {"Ka1", &LineEnergy[LineEnergyKa1], 47, 22162}, {"Ka1", &LineEnergy[LineEnergyKa1], 79, 68794},
        {"Ka1", &LineEnergy[LineEnergyKa1], 92, 98428},
        {"Ka2", &LineEnergy[LineEnergyKa2], 13, 1486},  {"Ka2", &LineEnergy[LineEnergyKa2], 14, 1739},
        {"Ka2", &LineEnergy[LineEnergyKa2], 26, 6390},  {"Ka2", &LineEnergy[LineEnergyKa2], 29, 8027},
        {"Ka2", &LineEnergy[LineEnergyKa2], 47, 21988}, {"Ka2", &LineEnergy[LineEnergyKa2], 79, 66980},
        {"Ka2", &LineEnergy[LineEnergyKa2], 92, 94649},
        {"Kb1", &LineEnergy[LineEnergyKb1], 11, 1067},  {"Kb1", &LineEnergy[LineEnergyKb1], 13, 1553},
        {"Kb1", &LineEnergy[LineEnergyKb1], 14, 1832},  {"Kb1", &LineEnergy[LineEnergyKb1], 26, 7057},
        {"Kb1", &LineEnergy[LineEnergyKb1], 29, 8904},  {"Kb1", &LineEnergy[LineEnergyKb1], 47, 24942},
        {"Kb1", &LineEnergy[LineEnergyKb1], 79, 77968}, {"Kb1", &LineEnergy[LineEnergyKb1], 92, 111289},
        {"Kb2", &LineEnergy[LineEnergyKb2], 28, 8328},  {"Kb2", &LineEnergy[LineEnergyKb2], 29, 8976},
        {"Kb2", &LineEnergy[LineEnergyKb2], 47, 25454}, {"Kb2", &LineEnergy[LineEnergyKb2], 79, 80165},
        {"Kb2", &LineEnergy[LineEnergyKb2], 92, 114549},
        {"La", &LineEnergy[LineEnergyLa], 20, 341},     {"La", &LineEnergy[LineEnergyLa], 26, 705},
        {"La", &LineEnergy[LineEnergyLa], 29, 930},     {"La", &LineEnergy[LineEnergyLa], 47, 2984},
        {"La", &LineEnergy[LineEnergyLa], 79, 9713},    {"La", &LineEnergy[LineEnergyLa], 92, 13610},
        {"Lb1", &LineEnergy[LineEnergyLb1], 20, 344},   {"Lb1", &LineEnergy[LineEnergyLb1], 26, 717},
        {"Lb1", &LineEnergy[LineEnergyLb1], 29, 948},   {"Lb1", &LineEnergy[LineEnergyLb1], 47, 3151},
        {"Lb1", &LineEnergy[LineEnergyLb1], 79, 11439}, {"Lb1", &LineEnergy[LineEnergyLb1], 92, 17218},
        {"Lb2", &LineEnergy[LineEnergyLb2], 40, 2219},  {"Lb2", &LineEnergy[LineEnergyLb2], 47, 3348},
        {"Lb2", &LineEnergy[LineEnergyLb2], 79, 11582}, {"Lb2", &LineEnergy[LineEnergyLb2], 92, 16425},
        {"Lg", &LineEnergy[LineEnergyLg], 40, 2302},    {"Lg", &LineEnergy[LineEnergyLg], 47, 3519},
        {"Lg", &LineEnergy[LineEnergyLg], 79, 13379},   {"Lg", &LineEnergy[LineEnergyLg], 92, 20163},
        {"Ma", &LineEnergy[LineEnergyMa], 57, 833},     {"Ma", &LineEnergy[LineEnergyMa], 79, 2123},
        {"Ma", &LineEnergy[LineEnergyMa], 82, 2346},    {"Ma", &LineEnergy[LineEnergyMa], 83, 2423},
        {"Ma", &LineEnergy[LineEnergyMa], 90, 2996},    {"Ma", &LineEnergy[LineEnergyMa], 92, 3171},
        // Fluorescence yields.
        {"wK", &FluorescenceYieldK, 4, 0.00045},  {"wK", &FluorescenceYieldK, 6, 0.00198},
        {"wK", &FluorescenceYieldK, 8, 0.00579},  {"wK", &FluorescenceYieldK, 13, 0.0357},
        {"wK", &FluorescenceYieldK, 14, 0.0469},  {"wK", &FluorescenceYieldK, 26, 0.347},
        {"wK", &FluorescenceYieldK, 29, 0.446},   {"wK", &FluorescenceYieldK, 47, 0.83},
        {"wK", &FluorescenceYieldK, 79, 0.964},   {"wK", &FluorescenceYieldK, 92, 0.976},
        {"wL", &FluorescenceYieldL, 20, 0.00067}, {"wL", &FluorescenceYieldL, 26, 0.00335},
        {"wL", &FluorescenceYieldL, 29, 0.00614}, {"wL", &FluorescenceYieldL, 47, 0.063},
        {"wL", &FluorescenceYieldL, 79, 0.356},   {"wL", &FluorescenceYieldL, 92, 0.478},
        {"wM", &FluorescenceYieldM, 57, 0.00111}, {"wM", &FluorescenceYieldM, 79, 0.00178},
        {"wM", &FluorescenceYieldM, 82, 0.00177}, {"wM", &FluorescenceYieldM, 84, 0.00175},
        {"wM", &FluorescenceYieldM, 92, 0.00155},
        // Fermi energy, Fermi wave number and plasmon energy: the exceptions
        // and the common value at the table's last entry.
        {"EF", &ElementFermiEnergy, 3, 4.7},     {"EF", &ElementFermiEnergy, 11, 3.1},
        {"EF", &ElementFermiEnergy, 14, 0.555},  {"EF", &ElementFermiEnergy, 29, 7.0},
        {"EF", &ElementFermiEnergy, 47, 5.5},    {"EF", &ElementFermiEnergy, 79, 5.5},
        {"EF", &ElementFermiEnergy, 99, 0.0},    {"EF", &ElementFermiEnergy, 26, 1.0},
        {"EF", &ElementFermiEnergy, 103, 1.0},
        {"kF", &ElementKFermi, 3, 1.1e8},        {"kF", &ElementKFermi, 11, 9e7},
        {"kF", &ElementKFermi, 14, 4e7},         {"kF", &ElementKFermi, 29, 1.35e8},
        {"kF", &ElementKFermi, 47, 1.19e8},      {"kF", &ElementKFermi, 79, 1.19e8},
        {"kF", &ElementKFermi, 99, 0.0},         {"kF", &ElementKFermi, 1, 7e7},
        {"kF", &ElementKFermi, 103, 7e7},
        {"Ep", &ElementPlasmonEnergy, 3, 7.1},   {"Ep", &ElementPlasmonEnergy, 4, 18.7},
        {"Ep", &ElementPlasmonEnergy, 5, 22.7},  {"Ep", &ElementPlasmonEnergy, 11, 5.7},
        {"Ep", &ElementPlasmonEnergy, 12, 10.3}, {"Ep", &ElementPlasmonEnergy, 14, 16.7},
        {"Ep", &ElementPlasmonEnergy, 19, 3.7},  {"Ep", &ElementPlasmonEnergy, 20, 8.8},
        {"Ep", &ElementPlasmonEnergy, 21, 14.0}, {"Ep", &ElementPlasmonEnergy, 22, 17.9},
        {"Ep", &ElementPlasmonEnergy, 23, 21.8}, {"Ep", &ElementPlasmonEnergy, 24, 24.9},
        {"Ep", &ElementPlasmonEnergy, 25, 21.6}, {"Ep", &ElementPlasmonEnergy, 26, 23.0},
        {"Ep", &ElementPlasmonEnergy, 27, 20.9}, {"Ep", &ElementPlasmonEnergy, 28, 20.7},
        {"Ep", &ElementPlasmonEnergy, 29, 19.3}, {"Ep", &ElementPlasmonEnergy, 30, 17.2},
        {"Ep", &ElementPlasmonEnergy, 31, 13.8}, {"Ep", &ElementPlasmonEnergy, 32, 16.2},
        {"Ep", &ElementPlasmonEnergy, 37, 3.41}, {"Ep", &ElementPlasmonEnergy, 38, 8.0},
        {"Ep", &ElementPlasmonEnergy, 39, 12.5}, {"Ep", &ElementPlasmonEnergy, 48, 19.2},
        {"Ep", &ElementPlasmonEnergy, 50, 13.4}, {"Ep", &ElementPlasmonEnergy, 51, 15.2},
        {"Ep", &ElementPlasmonEnergy, 52, 17.0}, {"Ep", &ElementPlasmonEnergy, 53, 11.4},
        {"Ep", &ElementPlasmonEnergy, 55, 2.9},  {"Ep", &ElementPlasmonEnergy, 56, 7.2},
        {"Ep", &ElementPlasmonEnergy, 65, 13.3}, {"Ep", &ElementPlasmonEnergy, 68, 14.0},
        {"Ep", &ElementPlasmonEnergy, 78, 35.0}, {"Ep", &ElementPlasmonEnergy, 82, 13.0},
        {"Ep", &ElementPlasmonEnergy, 83, 14.2}, {"Ep", &ElementPlasmonEnergy, 89, 25.0},
        {"Ep", &ElementPlasmonEnergy, 6, 15.0},  {"Ep", &ElementPlasmonEnergy, 103, 15.0},
    };
    // clang-format on
    return rows;
}

TEST(ElementData, FixedRowsHoldTheirValues)
{
    // Z is 1-based and the tables are 0-based, so Cu (Z 29) is read at index 28. EXPECT_DOUBLE_EQ
    // allows only a few units in the last place, so every listed digit must match.
    for (const Row& row : FixedRows())
        EXPECT_DOUBLE_EQ((*row.values)[row.z - 1], row.expected) << row.table << " Z " << row.z;
}

// Describes where one table must be positive. length is the table's filled count, and nonzero
// lists inclusive Z ranges in ascending order, because only the last range's end is checked
// against length.
struct Presence {
    const char* table;
    const Table* values;
    int length;
    std::vector<std::pair<int, int>> nonzero;  // inclusive Z ranges
};

// Every table is nonzero exactly inside its ranges and 0 elsewhere, up to
// Z 106 (the padding beyond each table's length included).
TEST(ElementData, TablesAreNonzeroExactlyWhereTheElementHasTheQuantity)
{
    // Each entry pairs a table with its filled count and the ranges where it must be positive; EF
    // and kF leave out Z 99, which the fixed rows also hold as 0.
    const std::vector<Presence> tables = {
        {"Density", &ElementDensity, ElementDensityCount, {{1, 96}}},
        {"Mass", &ElementAtomicMass, ElementAtomicMassCount, {{1, 106}}},
        {"EdgeK", &EdgeEnergyK, EdgeEnergyCount, {{1, 96}}},
        {"EdgeL3", &EdgeEnergyL3, EdgeEnergyCount, {{10, 96}}},
        {"EdgeM5", &EdgeEnergyM5, EdgeEnergyCount, {{57, 83}, {90, 92}}},
        {"Ka1", &LineEnergy[LineEnergyKa1], LineEnergyCount, {{3, 92}}},
        {"Ka2", &LineEnergy[LineEnergyKa2], LineEnergyCount, {{3, 92}}},
        {"Kb1", &LineEnergy[LineEnergyKb1], LineEnergyCount, {{11, 92}}},
        {"Kb2", &LineEnergy[LineEnergyKb2], LineEnergyCount, {{28, 92}}},
        {"La", &LineEnergy[LineEnergyLa], LineEnergyCount, {{20, 92}}},
        {"Lb1", &LineEnergy[LineEnergyLb1], LineEnergyCount, {{20, 92}}},
        {"Lb2", &LineEnergy[LineEnergyLb2], LineEnergyCount, {{40, 92}}},
        {"Lg", &LineEnergy[LineEnergyLg], LineEnergyCount, {{40, 92}}},
        {"Ma", &LineEnergy[LineEnergyMa], LineEnergyCount, {{57, 83}, {90, 92}}},
        {"wK", &FluorescenceYieldK, FluorescenceYieldCount, {{4, 92}}},
        {"wL", &FluorescenceYieldL, FluorescenceYieldCount, {{20, 92}}},
        {"wM", &FluorescenceYieldM, FluorescenceYieldCount, {{57, 92}}},
        {"EF", &ElementFermiEnergy, ElementFermiCount, {{1, 98}, {100, 103}}},
        {"kF", &ElementKFermi, ElementFermiCount, {{1, 98}, {100, 103}}},
        {"Ep", &ElementPlasmonEnergy, ElementFermiCount, {{1, 103}}},
    };
    // Z runs to ElementCount even for tables filled only to 96, 100 or 103, so the zero padding
    // past each length is checked too.
    for (const Presence& table : tables) {
        for (int z = 1; z <= ElementCount; ++z) {
            bool expected = false;
            // A Z must be positive if any range holds it. EdgeM5 at Z 84 falls between 57-83 and
            // 90-92, so it must be exactly 0.
            for (const auto& [first, last] : table.nonzero)
                expected = expected || (z >= first && z <= last);
            // ASSERT ends the test at once when a range reaches past the filled length, giving one
            // clear message instead of a failure for every Z.
            ASSERT_LE(table.nonzero.back().second, table.length) << table.table;
            const double value = (*table.values)[z - 1];
            if (expected) {
                // GT rather than NE, so a negative entry inside a range fails as well.
                EXPECT_GT(value, 0.0) << table.table << " Z " << z;
            } else {
                EXPECT_EQ(value, 0.0) << table.table << " Z " << z;
            }
        }
    }
}

TEST(ElementData, TableLengths)
{
    // ElementCount is also the Table size, so every table spans 106 entries however few it fills;
    // the counts below give the filled prefix of each.
    EXPECT_EQ(ElementCount, 106);
    EXPECT_EQ(ElementSymbolCount, 106);
    EXPECT_EQ(ElementNameCount, 106);
    EXPECT_EQ(ElementAtomicMassCount, 106);
    EXPECT_EQ(ElementDensityCount, 96);
    EXPECT_EQ(EdgeEnergyCount, 96);
    // Line energies and yields fill to Z 100, but the presence ranges above end at 92, so entries
    // 93 to 100 must hold 0.
    EXPECT_EQ(LineEnergyCount, 100);
    EXPECT_EQ(FluorescenceYieldCount, 100);
    EXPECT_EQ(ElementFermiCount, 103);
    EXPECT_EQ(ElementFileSymbolCount, 94);
    EXPECT_EQ(LineEnergyTableCount, 9);
}

// The reference-data rows between the fixed ones must fit in with them:
// edges and lines rise with Z (a row from a source in other units or of
// another line would break the order); the K and L yields, rounded to three
// figures, never fall.
TEST(ElementData, EdgesLinesAndYieldsRiseWithAtomicNumber)
{
    // strictly separates tables that must rise at every step from the yield tables, where equal
    // neighbours are allowed.
    struct Rising {
        const char* name;
        const Table* values;
        bool strictly;
    };
    // clang-format off
    std::vector<Rising> tables = {
        {"EdgeK", &EdgeEnergyK, true},
        {"EdgeL3", &EdgeEnergyL3, true},
        {"EdgeM5", &EdgeEnergyM5, true},
        {"wK", &FluorescenceYieldK, false},
        {"wL", &FluorescenceYieldL, false},
    };
    // clang-format on
    for (int line = 0; line < LineEnergyTableCount; ++line)
        tables.push_back({"LineEnergy", &LineEnergy[line], true});
    for (const Rising& table : tables) {
        // previous starts at 0 and is kept across zero entries, so gaps are skipped: EdgeM5
        // compares Z 90 (3325) with Z 83 (2603) across the empty 84 to 89.
        double previous = 0.0;
        for (int z = 1; z <= ElementCount; ++z) {
            const double value = (*table.values)[z - 1];
            if (value == 0.0)
                continue;
            if (table.strictly) {
                EXPECT_GT(value, previous) << table.name << " Z " << z;
            } else {
                // Yields only need to not fall, since two neighbours rounded to three figures can
                // be equal.
                EXPECT_GE(value, previous) << table.name << " Z " << z;
            }
            previous = value;
        }
    }
}

TEST(ElementData, LinesLieBelowTheEdgeOfTheirShell)
{
    // Only positive lines are compared, and Z stops at LineEnergyCount. Cu Ka1 8047 must lie below
    // the Cu K edge 8980, and Cu La 930 below its L3 edge 933. Lb1 and Lg are not compared; the
    // fixed Cu Lb1 of 948 already lies above that L3 edge.
    for (int z = 1; z <= LineEnergyCount; ++z) {
        for (int line : {LineEnergyKa1, LineEnergyKa2, LineEnergyKb1, LineEnergyKb2}) {
            if (LineEnergy[line][z - 1] > 0.0) {
                EXPECT_LT(LineEnergy[line][z - 1], EdgeEnergyK[z - 1]) << "line " << line << " Z " << z;
            }
        }
        for (int line : {LineEnergyLa, LineEnergyLb2}) {
            if (LineEnergy[line][z - 1] > 0.0) {
                EXPECT_LT(LineEnergy[line][z - 1], EdgeEnergyL3[z - 1]) << "line " << line << " Z " << z;
            }
        }
    }
}

TEST(ElementData, Ka2EqualsKa1UpToMagnesium)
{
    // From lithium to magnesium the two Ka tables must hold the same value; aluminium is the first
    // element where Ka2 (1486) lies below Ka1 (1487).
    for (int z = 3; z <= 12; ++z)
        EXPECT_EQ(LineEnergy[LineEnergyKa2][z - 1], LineEnergy[LineEnergyKa1][z - 1]) << "Z " << z;
    EXPECT_LT(LineEnergy[LineEnergyKa2][13 - 1], LineEnergy[LineEnergyKa1][13 - 1]);
}

// Rows taken from the references, checked against measured values with a
// tolerance: they catch a wrong source or unit, not the last digit.
TEST(ElementData, ReferenceRowsAgreeWithMeasuredValues)
{
    // Each bound is absolute and in the table's own unit, so a row entered in other units falls
    // far outside it.
    EXPECT_NEAR(EdgeEnergyK[28 - 1], 8333, 3);                // Ni K edge, eV
    EXPECT_NEAR(EdgeEnergyL3[42 - 1], 2520, 5);               // Mo L3 edge
    EXPECT_NEAR(LineEnergy[LineEnergyKa1][22 - 1], 4511, 2);  // Ti Ka1
    EXPECT_NEAR(LineEnergy[LineEnergyLa][74 - 1], 8398, 3);   // W La1
    EXPECT_NEAR(LineEnergy[LineEnergyMa][74 - 1], 1775, 3);   // W Ma
    EXPECT_NEAR(LineEnergy[LineEnergyKb1][12 - 1], 1302, 3);  // Mg Kb
    EXPECT_NEAR(ElementDensity[30 - 1], 7.13, 0.02);          // Zn, g/cm3
    EXPECT_NEAR(ElementDensity[35 - 1], 3.12, 0.02);          // Br, liquid
    EXPECT_NEAR(ElementDensity[80 - 1], 13.55, 0.02);         // Hg, liquid
    EXPECT_NEAR(ElementAtomicMass[69 - 1], 168.934, 0.01);    // Tm
    EXPECT_NEAR(ElementAtomicMass[74 - 1], 183.84, 0.1);      // W
    EXPECT_NEAR(FluorescenceYieldK[20 - 1], 0.163, 0.02);     // Ca
    EXPECT_NEAR(FluorescenceYieldL[74 - 1], 0.3, 0.05);       // W
}

// Edge cases of single elements across all tables.
TEST(ElementData, HydrogenCarbonUraniumPoloniumCurium)
{
    // Hydrogen has a symbol, a name and a doubled file symbol, but no line energy and no K yield.
    EXPECT_EQ(ElementSymbols[0], "H");
    EXPECT_EQ(ElementNames[0], "Hydrogen");
    EXPECT_EQ(ElementFileSymbols[0], "hh");
    for (int line = 0; line < LineEnergyTableCount; ++line)
        EXPECT_EQ(LineEnergy[line][0], 0.0);
    EXPECT_EQ(FluorescenceYieldK[0], 0.0);

    // Carbon's one-letter symbol is doubled like hydrogen's, and its Kb1 is 0 because the Kb1
    // range starts at Z 11.
    EXPECT_EQ(ElementFileSymbols[6 - 1], "cc");
    EXPECT_EQ(LineEnergy[LineEnergyKb1][6 - 1], 0.0);

    // Every line range ends at Z 92, so for uranium all nine line tables must be positive, and the
    // M yield as well.
    for (int line = 0; line < LineEnergyTableCount; ++line)
        EXPECT_GT(LineEnergy[line][92 - 1], 0.0) << "U line " << line;
    EXPECT_GT(FluorescenceYieldM[92 - 1], 0.0);

    // Po: K and L present, M5 edge and Ma absent, M yield present.
    EXPECT_GT(EdgeEnergyK[84 - 1], 0.0);
    EXPECT_GT(EdgeEnergyL3[84 - 1], 0.0);
    EXPECT_GT(LineEnergy[LineEnergyKa1][84 - 1], 0.0);
    EXPECT_GT(LineEnergy[LineEnergyLa][84 - 1], 0.0);
    EXPECT_EQ(EdgeEnergyM5[84 - 1], 0.0);
    EXPECT_EQ(LineEnergy[LineEnergyMa][84 - 1], 0.0);

    // Cm: edges present, every line and yield 0.
    for (int line = 0; line < LineEnergyTableCount; ++line)
        EXPECT_EQ(LineEnergy[line][96 - 1], 0.0);
    // Curium lies past the yield ranges, which end at 92, although FluorescenceYieldCount reaches
    // 100.
    EXPECT_EQ(FluorescenceYieldK[96 - 1], 0.0);
    EXPECT_EQ(FluorescenceYieldL[96 - 1], 0.0);
    EXPECT_EQ(FluorescenceYieldM[96 - 1], 0.0);
}

TEST(ElementData, SymbolsAndNames)
{
    EXPECT_EQ(ElementSymbols[26 - 1], "Fe");
    EXPECT_EQ(ElementSymbols[74 - 1], "W");
    // Z 104 to 106 have three-letter symbols; the case check below still accepts them, with a
    // capital first and lower case after.
    EXPECT_EQ(ElementSymbols[104 - 1], "Unq");
    EXPECT_EQ(ElementSymbols[105 - 1], "Unp");
    EXPECT_EQ(ElementSymbols[106 - 1], "Unh");
    EXPECT_EQ(ElementNames[13 - 1], "Aluminium");
    EXPECT_EQ(ElementNames[16 - 1], "Sulfur");
    EXPECT_EQ(ElementNames[55 - 1], "Cesium");
    EXPECT_EQ(ElementNames[106 - 1], "Unnilhexium");
    EXPECT_EQ(ElementNamesFrench[1 - 1], "Hydrog?ne");
    EXPECT_EQ(ElementNamesFrench[50 - 1], "?tain");
    EXPECT_EQ(ElementNamesFrench[101 - 1], "Mend?l?vium");
    EXPECT_EQ(ElementNamesFrench[106 - 1], "Unnilhexium");

    // Every symbol must be one capital followed only by lower-case letters, every name must be
    // nonempty in both languages, and no symbol may repeat an earlier one; the pairwise scan makes
    // about 5,500 comparisons.
    for (int z = 1; z <= ElementCount; ++z) {
        const std::string_view symbol = ElementSymbols[z - 1];
        ASSERT_FALSE(symbol.empty()) << "Z " << z;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(symbol[0]))) << symbol;
        for (char c : symbol.substr(1))
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << symbol;
        EXPECT_FALSE(ElementNames[z - 1].empty()) << "Z " << z;
        EXPECT_FALSE(ElementNamesFrench[z - 1].empty()) << "Z " << z;
        for (int other = 1; other < z; ++other)
            EXPECT_NE(ElementSymbols[other - 1], symbol) << "Z " << z;
    }
}

TEST(ElementData, FileSymbolsAreLowerCaseWithSingleLettersDoubled)
{
    // For Z 1 to 94 the file symbol is the lower-cased symbol, doubled when it is one letter long:
    // H gives hh, and Fe gives fe.
    for (int z = 1; z <= ElementFileSymbolCount; ++z) {
        std::string expected = ToLower(ElementSymbols[z - 1]);
        if (expected.size() == 1)
            expected += expected;
        EXPECT_EQ(ElementFileSymbols[z - 1], expected) << "Z " << z;
    }
    // Plutonium is the last entry, matching ElementFileSymbolCount of 94.
    EXPECT_EQ(ElementFileSymbols[94 - 1], "pu");
}

// Americium and curium are named after themselves, not after hydrogen and
// helium; so is every element up to 106.
TEST(ElementData, ResultFolderSymbol)
{
    // Up to Z 94 the folder symbol follows the file symbols, with single letters doubled. From 95
    // to 106 it is the plain lower-cased symbol.
    EXPECT_EQ(ResultFolderSymbol(1), "hh");
    EXPECT_EQ(ResultFolderSymbol(6), "cc");
    EXPECT_EQ(ResultFolderSymbol(26), "fe");
    EXPECT_EQ(ResultFolderSymbol(94), "pu");
    EXPECT_EQ(ResultFolderSymbol(95), "am");
    EXPECT_EQ(ResultFolderSymbol(96), "cm");
    EXPECT_EQ(ResultFolderSymbol(106), "unh");
    for (int z = ElementFileSymbolCount + 1; z <= ElementCount; ++z)
        EXPECT_EQ(ResultFolderSymbol(z), ToLower(ElementSymbols[z - 1])) << "Z " << z;
    // Zero, negative and past-106 numbers give an empty string.
    EXPECT_EQ(ResultFolderSymbol(0), "");
    EXPECT_EQ(ResultFolderSymbol(107), "");
    EXPECT_EQ(ResultFolderSymbol(-1), "");
}

TEST(ElementData, AtomicNumberFromFileIsAcceptedFrom1To96)
{
    // Valid means 1 to 96, so Z 97 to 106 are refused in files even though they have symbols and
    // names.
    EXPECT_EQ(MaxAtomicNumberFromFile, 96);
    // The cases straddle both bounds: 0 and 97 just outside, 1 and 96 on them, and 106 a known
    // element that is still refused.
    const std::vector<std::pair<int, bool>> cases = {
        {-1, false}, {0, false}, {1, true}, {26, true}, {96, true}, {97, false}, {106, false}, {1000, false},
    };
    for (const auto& [z, valid] : cases) {
        EXPECT_EQ(IsAtomicNumberFromFileValid(z), valid) << "Z " << z;
        // The message is empty for a valid Z; otherwise it must contain the file name, the key and
        // the refused number, for example steel.kvc, Z_2 and 97.
        const std::string message = AtomicNumberFromFileError(z, "steel.kvc", "Z_2");
        if (valid) {
            EXPECT_TRUE(message.empty()) << message;
        } else {
            EXPECT_NE(message.find("steel.kvc"), std::string::npos) << message;
            EXPECT_NE(message.find("Z_2"), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(z)), std::string::npos) << message;
        }
    }
}

TEST(PhysicalConstants, Values)
{
    // Each stored constant is pinned exactly, and the product check below ties CoulombConstant to
    // VacuumPermittivity within 1e-12.
    EXPECT_DOUBLE_EQ(PhysicalConstants::VacuumPermittivity, 8.854187817e-12);
    EXPECT_DOUBLE_EQ(PhysicalConstants::CoulombConstant, 8987551787.9976);
    EXPECT_DOUBLE_EQ(PhysicalConstants::ElementaryCharge, 1.60217733e-19);
    EXPECT_DOUBLE_EQ(PhysicalConstants::ElectronMass, 9.10953e-31);
    EXPECT_DOUBLE_EQ(PhysicalConstants::BohrRadius, 0.05291771);
    EXPECT_DOUBLE_EQ(PhysicalConstants::RydbergEnergy, 0.0136058);
    EXPECT_DOUBLE_EQ(PhysicalConstants::AvogadroNumber, 6.02205e23);
    // 1 / (4 pi eps0)
    EXPECT_NEAR(PhysicalConstants::CoulombConstant * 4.0 * 3.141592653589793 * PhysicalConstants::VacuumPermittivity,
                1.0, 1e-12);
    EXPECT_EQ(MaxPoints, 4000);
}

}  // namespace
