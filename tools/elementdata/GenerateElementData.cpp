// Writes src/data/ElementDataGenerated.cpp: the element tables that are
// built from reference data (densities, atomic masses, K/L3/M5 edge
// energies, the nine line energies and the K/L/M fluorescence yields).
//
// Usage: elementdata <output.cpp>
//
// Each table keeps its logical length, unit and zero ranges; the rows
// listed in the Fixed tables below are the program's own values and take
// precedence over the reference data. Every other row comes from xraylib,
// except the fluorescence yields, which come from a semi-empirical formula
// (see ComputeYields). The run stops with an error, writing nothing, when a
// row that must be present stays without a value.

#include "XrlReference.h"

#include "data/ElementData.h"
#include "data/RoundDecimal.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Range {
    int first;
    int last;
};

struct Fixed {
    int z;
    double value;
};

bool InRanges(int z, const std::vector<Range>& ranges)
{
    for (const Range& range : ranges)
        if (z >= range.first && z <= range.last)
            return true;
    return false;
}

// One table as it is built: values and a short note per row.
struct Table {
    std::string comment;  // written above the table
    int count = 0;        // logical length, from Z = 1
    std::array<double, ElementCount> values{};
    std::array<std::string, ElementCount> notes;

    void Set(int z, double value, const std::string& note)
    {
        values[z - 1] = value;
        notes[z - 1] = note;
    }

    void Fix(const std::vector<Fixed>& rows)
    {
        for (const Fixed& row : rows)
            Set(row.z, row.value, "fixed");
    }

    // Every row inside `present` must hold a positive value, every other row 0.
    void Check(const std::string& name, const std::vector<Range>& present) const
    {
        for (int z = 1; z <= ElementCount; ++z) {
            const bool expected = z <= count && InRanges(z, present);
            const double value = values[z - 1];
            if (expected && !(value > 0.0))
                throw std::runtime_error(name + ": no value for Z " + std::to_string(z));
            if (!expected && value != 0.0)
                throw std::runtime_error(name + ": unexpected value for Z " + std::to_string(z));
        }
    }
};

std::string Symbol(int z) { return std::string(ElementSymbols[z - 1]); }

double WholeElectronvolts(double energy_eV) { return RoundDecimal(energy_eV, 0); }

// ---------------------------------------------------------------------------
// Densities, g/cm3, Z 1 to 96. The gases hold their density in g/L.

// clang-format off
const std::vector<Fixed> FixedDensity = {
    {1, 0.0899}, {2, 0.1787}, {7, 1.251},  {8, 1.429},  {9, 1.696},  {10, 0.901},
    {17, 3.17},  {18, 1.784}, {36, 3.74},  {54, 5.89},  {86, 9.91},
    {4, 1.85},   {6, 2.62},   {13, 2.7},   {14, 2.33},  {26, 7.86},  {29, 8.96},
    {32, 5.32},  {47, 10.5},  {79, 19.3},  {92, 18.9},  {85, 1.0},   {87, 1.0},
    {96, 13.511},
};
// clang-format on

Table ComputeDensity()
{
    Table table;
    table.comment = "Density, g/cm3, Z 1 to 96. The gases hold their density in g/L.";
    table.count = ElementDensityCount;
    for (int z = 1; z <= table.count; ++z)
        table.Set(z, XrlElementDensity(z), "");
    // Bromine is a liquid; xraylib holds its vapour density. 3.12 g/cm3 is
    // the liquid at 20 C (CRC Handbook of Chemistry and Physics).
    table.Set(35, 3.12, "liquid (CRC Handbook)");
    table.Fix(FixedDensity);
    // A density this low from the reference data would be a gas in g/cm3,
    // a unit the table does not use.
    for (int z = 1; z <= table.count; ++z)
        if (table.values[z - 1] < 0.05)
            throw std::runtime_error("ElementDensity: gas density in g/cm3 for Z " + std::to_string(z));
    table.Check("ElementDensity", {{1, ElementDensityCount}});
    return table;
}

// ---------------------------------------------------------------------------
// Atomic masses, g/mol, Z 1 to 106; a mass number where no atomic weight.

// clang-format off
const std::vector<Fixed> FixedAtomicMass = {
    {1, 1.0079},      {2, 4.0026},     {6, 12.011},     {7, 14.0067},   {8, 15.9994},
    {13, 26.98154},   {14, 28.0855},   {22, 47.9},      {26, 55.847},   {28, 58.7},
    {29, 63.546},     {47, 107.868},   {79, 196.9665},  {82, 207.2},    {92, 238.029},
    {43, 98},         {61, 145},       {84, 209},       {85, 210},      {86, 222},
    {87, 223},        {94, 244},       {95, 243},       {96, 247},      {97, 247},
    {98, 251},        {99, 252},       {100, 257},      {101, 258},     {102, 259},
    {103, 260},       {104, 261},      {105, 262},      {106, 263},
    {88, 226.0254},   {89, 227.0278},  {90, 232.0381},  {91, 231.0359}, {93, 237.0482},
};
// clang-format on

Table ComputeAtomicMass()
{
    Table table;
    table.comment = "Atomic mass, g/mol, Z 1 to 106; a mass number where no atomic weight is given.";
    table.count = ElementAtomicMassCount;
    for (int z = 1; z <= table.count; ++z)
        table.Set(z, XrlAtomicWeight(z), "");
    // xraylib's thulium entry repeats erbium's; IUPAC standard atomic weight.
    table.Set(69, 168.934, "IUPAC");
    table.Fix(FixedAtomicMass);
    table.Check("ElementAtomicMass", {{1, ElementAtomicMassCount}});
    return table;
}

// ---------------------------------------------------------------------------
// Edge energies, eV, Z 1 to 96, rounded to whole eV.

struct EdgeSpec {
    std::string name;
    XrlShell shell;
    std::vector<Range> present;
    std::vector<Fixed> fixed;
};

// clang-format off
const std::vector<EdgeSpec> Edges = {
    {"EdgeEnergyK", XrlShell::K, {{1, 96}},
     {{1, 14}, {6, 283}, {8, 531}, {13, 1559}, {14, 1838}, {26, 7111}, {29, 8980},
      {47, 25517}, {79, 80713}, {92, 115591}, {96, 128088}}},
    {"EdgeEnergyL3", XrlShell::L3, {{10, 96}},
     {{10, 22}, {13, 72}, {14, 98}, {26, 708}, {29, 933}, {47, 3352}, {79, 11919},
      {92, 17163}, {96, 18990}}},
    {"EdgeEnergyM5", XrlShell::M5, {{57, 83}, {90, 92}},
     {{57, 832}, {79, 2220}, {82, 2502}, {83, 2603}, {90, 3325}, {91, 3442}, {92, 3545}}},
};
// clang-format on

Table ComputeEdge(const EdgeSpec& spec)
{
    Table table;
    table.comment = spec.name + ", eV, Z 1 to 96; 0 where the edge is absent.";
    table.count = EdgeEnergyCount;
    for (int z = 1; z <= table.count; ++z)
        if (InRanges(z, spec.present))
            table.Set(z, WholeElectronvolts(XrlEdgeEnergy(z, spec.shell)), "");
    table.Fix(spec.fixed);
    table.Check(spec.name, spec.present);
    return table;
}

// ---------------------------------------------------------------------------
// Line energies, eV, Z 1 to 100, rounded to whole eV.

struct LineSpec {
    std::string name;
    XrlLine line;
    XrlShell initialShell;  // the vacancy the line fills
    std::vector<Range> present;
    std::vector<Fixed> fixed;
};

// clang-format off
const std::vector<LineSpec> Lines = {
    {"Ka1", XrlLine::Ka1, XrlShell::K, {{3, 92}},
     {{3, 52}, {4, 110}, {5, 185}, {6, 282}, {7, 392}, {8, 523}, {13, 1487}, {14, 1740},
      {26, 6403}, {29, 8047}, {47, 22162}, {79, 68794}, {92, 98428}}},
    {"Ka2", XrlLine::Ka2, XrlShell::K, {{3, 92}},
     {{13, 1486}, {14, 1739}, {26, 6390}, {29, 8027}, {47, 21988}, {79, 66980}, {92, 94649}}},
    {"Kb1", XrlLine::Kb1, XrlShell::K, {{11, 92}},
     {{11, 1067}, {13, 1553}, {14, 1832}, {26, 7057}, {29, 8904}, {47, 24942}, {79, 77968},
      {92, 111289}}},
    {"Kb2", XrlLine::Kb2, XrlShell::K, {{28, 92}},
     {{28, 8328}, {29, 8976}, {47, 25454}, {79, 80165}, {92, 114549}}},
    {"La", XrlLine::La1, XrlShell::L3, {{20, 92}},
     {{20, 341}, {26, 705}, {29, 930}, {47, 2984}, {79, 9713}, {92, 13610}}},
    {"Lb1", XrlLine::Lb1, XrlShell::L2, {{20, 92}},
     {{20, 344}, {26, 717}, {29, 948}, {47, 3151}, {79, 11439}, {92, 17218}}},
    {"Lb2", XrlLine::Lb2, XrlShell::L3, {{40, 92}},
     {{40, 2219}, {47, 3348}, {79, 11582}, {92, 16425}}},
    {"Lg", XrlLine::Lg1, XrlShell::L2, {{40, 92}},
     {{40, 2302}, {47, 3519}, {79, 13379}, {92, 20163}}},
    {"Ma", XrlLine::Ma1, XrlShell::M5, {{57, 83}, {90, 92}},
     {{57, 833}, {79, 2123}, {82, 2346}, {83, 2423}, {90, 2996}, {92, 3171}}},
};
// clang-format on

Table ComputeLine(const LineSpec& spec)
{
    Table table;
    table.comment = spec.name + ", eV, Z 1 to 100; 0 where the line is absent.";
    table.count = LineEnergyCount;
    for (int z = 1; z <= table.count; ++z) {
        if (!InRanges(z, spec.present))
            continue;
        const double energy = XrlLineEnergy(z, spec.line);
        if (energy > 0.0) {
            table.Set(z, WholeElectronvolts(energy), "");
        } else {
            // xraylib has no energy where the outer level of the transition
            // is empty in the free atom: in the solid it lies in the valence
            // band, a few eV below the Fermi level, and the line just below
            // its own edge (Mg Kb1, Zn Kb2 and Eu Ma are measured within
            // 3 eV of this). 1 eV below keeps the line on the low side of the
            // element's own absorption edge.
            const double edge = WholeElectronvolts(XrlEdgeEnergy(z, spec.initialShell));
            table.Set(z, edge > 0.0 ? edge - 1.0 : 0.0, "edge energy less 1 eV");
        }
    }
    table.Fix(spec.fixed);
    return table;
}

// ---------------------------------------------------------------------------
// Fluorescence yields, Z 1 to 100, three significant figures.
//
// Mean shell yields from the semi-empirical form of Burhop
// (E. H. S. Burhop, J. Phys. Radium 16 (1955) 625):
//   (w / (1 - w))^(1/4) = A + B Z + C Z^3.
// K and L use the coefficients usual in electron-probe microanalysis; they
// reproduce every fixed K and L row. xraylib holds only subshell yields,
// which are not the same quantity (its M5 yield of gold is 0.026).
// The M coefficients are those that reproduce the fixed M rows of La, Au,
// Pb and Po.

struct YieldSpec {
    std::string name;
    double a;
    double b;
    double c;
    Range present;
    std::vector<Fixed> fixed;
};

// clang-format off
const std::vector<YieldSpec> Yields = {
    {"FluorescenceYieldK", 0.015, 0.0327, -0.64e-6, {4, 92},
     {{4, 0.00045}, {6, 0.00198}, {8, 0.00579}, {13, 0.0357}, {14, 0.0469}, {26, 0.347},
      {29, 0.446}, {47, 0.83}, {79, 0.964}, {92, 0.976}}},
    {"FluorescenceYieldL", -0.11107, 0.01368, -0.2177e-6, {20, 92},
     {{20, 0.00067}, {26, 0.00335}, {29, 0.00614}, {47, 0.063}, {79, 0.356}, {92, 0.478}}},
    {"FluorescenceYieldM", -0.00036, 0.00386, -0.20101e-6, {57, 92},
     {{57, 0.00111}, {79, 0.00178}, {82, 0.00177}, {84, 0.00175}, {92, 0.00155}}},
};
// clang-format on

double ThreeSignificantFigures(double value)
{
    const int decimals = 2 - static_cast<int>(std::floor(std::log10(value)));
    return RoundDecimal(value, decimals);
}

Table ComputeYield(const YieldSpec& spec)
{
    Table table;
    table.comment = spec.name + ", Z 1 to 100; 0 where the shell gives no line.";
    table.count = FluorescenceYieldCount;
    for (int z = spec.present.first; z <= spec.present.last; ++z) {
        const double root = spec.a + spec.b * z + spec.c * z * z * z;
        const double ratio = std::pow(root, 4.0);
        table.Set(z, ThreeSignificantFigures(ratio / (1.0 + ratio)), "");
    }
    table.Fix(spec.fixed);
    table.Check(spec.name, {spec.present});
    return table;
}

// ---------------------------------------------------------------------------
// Output.

std::string FormatNumber(double value, bool yield)
{
    char buffer[64];
    const auto result = yield ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

void WriteRows(std::ostream& out, const Table& table, bool yield, const std::string& indent)
{
    for (int z = 1; z <= ElementCount; ++z) {
        if (z == table.count + 1)
            out << indent << "// Beyond the table.\n";
        out << indent << FormatNumber(table.values[z - 1], yield) << ",  // " << z << ' ' << Symbol(z);
        if (!table.notes[z - 1].empty())
            out << ", " << table.notes[z - 1];
        out << '\n';
    }
}

void WriteTable(std::ostream& out, const std::string& name, const Table& table, bool yield = false)
{
    out << "// " << table.comment << '\n';
    out << "constinit const std::array<double, ElementCount> " << name << " = {\n";
    WriteRows(out, table, yield, "    ");
    out << "};\n\n";
}

std::string Generate()
{
    std::ostringstream out;
    out << "// Generated by tools/elementdata (see tools/elementdata/README.md): do not edit by hand.\n"
           "//\n"
           "// Reference values from xraylib "
        << XrlVersion()
        << " (T. Schoonjans et al., Spectrochim.\n"
           "// Acta B 66 (2011) 776-784): densities, atomic masses, edge and line energies,\n"
           "// rounded to whole eV. Fluorescence yields from the semi-empirical form of\n"
           "// E. H. S. Burhop, J. Phys. Radium 16 (1955) 625. Rows marked \"fixed\" are the\n"
           "// program's own values; other notes name the source of a row that does not\n"
           "// come from the references above.\n\n"
           "#include \"data/ElementData.h\"\n\n"
           "// The tables keep the layout they are written in (scripts/format.sh).\n"
           "// clang-format off\n"
           "namespace elementtables\n{\n\n";

    WriteTable(out, "ElementDensity", ComputeDensity());
    WriteTable(out, "ElementAtomicMass", ComputeAtomicMass());
    for (const EdgeSpec& spec : Edges)
        WriteTable(out, spec.name, ComputeEdge(spec));

    std::vector<Table> lines;
    for (const LineSpec& spec : Lines)
        lines.push_back(ComputeLine(spec));
    // Ka2 is not resolved from Ka1 up to magnesium: one energy for both.
    for (int z = 3; z <= 12; ++z)
        lines[LineEnergyKa2].Set(z, lines[LineEnergyKa1].values[z - 1], "as Ka1");
    for (std::size_t i = 0; i < Lines.size(); ++i)
        lines[i].Check(Lines[i].name, Lines[i].present);

    out << "// Line energies, eV, Z 1 to 100, in the order of LineEnergyIndex; 0 where the\n"
           "// line is absent.\n"
           "constinit const std::array<std::array<double, ElementCount>, LineEnergyTableCount> LineEnergy = {{\n";
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        out << "    {\n        // " << lines[i].comment << '\n';
        WriteRows(out, lines[i], false, "        ");
        out << "    },\n";
    }
    out << "}};\n\n";

    for (const YieldSpec& spec : Yields)
        WriteTable(out, spec.name, ComputeYield(spec), true);

    out << "}  // namespace elementtables\n"
           "// clang-format on\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    static_assert(static_cast<int>(XrlLine::Count) == LineEnergyTableCount);
    if (argc != 2) {
        std::cerr << "Usage: elementdata <output.cpp>\n";
        return 2;
    }
    try {
        const std::string text = Generate();
        std::ofstream file(argv[1], std::ios::binary);
        file << text;
        file.close();
        if (!file)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "elementdata: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
