// The X-ray result files of CResultXRayHandle: per region the continuum and
// line phi-rho-z tables and intensities, the totals, the detected spectrum
// and one spectrum file per line.

#include "xray/CResultXRayHandle.h"

#include "results/CResultFileError.h"
#include "results/CResultTextFile.h"
#include "xray/XRayLines.h"
#include "xray/XRayRecordSizes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// A cell holding an integer.
CResultTextFile& IntegerCell(CResultTextFile& file, std::int32_t value) { return file.Value(value).Text("\t"); }

// A table of depth curves: the depth, then per curve its value and its error
// under the headers label + "PRZ" and label + "Error PRZ"; one row per depth
// bin but the last (above the surface), one empty line at the end.
template <typename Entry, typename Pair>
void CurveTable(CResultTextFile& table, const SXRayArray& depthAxis, std::size_t rows,
                const std::vector<std::pair<std::string, const std::vector<Entry>*>>& columns, Pair pair)
{
    // The header has the depth, then two names per column built from its label. For example, the
    // label "X" gives "XPRZ" and "XError PRZ".
    table.Cell("Z (nm)");
    for (const auto& column : columns)
        table.Cell(column.first + "PRZ").Cell(column.first + "Error PRZ");
    table.EndLine();
    // Rows are given by the caller, who passes the depth bin count minus one, so the bin above the
    // surface never appears.
    for (std::size_t d = 0; d < rows; ++d) {
        table.Cell(depthAxis.Centre[d]);
        for (const auto& column : columns) {
            const std::vector<Entry>& curve = *column.second;
            // A curve shorter than the table yields a default-constructed Entry for the missing
            // depths, so every row still has two cells per column. The pair function picks which
            // value and error of the entry are written.
            const auto [value, error] = pair(d < curve.size() ? curve[d] : Entry());
            table.Cell(value).Cell(error);
        }
        table.EndLine();
    }
    table.EndLine();
}

// The table of the spectrum's lines: areas, peak to background and width.
// files: each line's spectrum file. Where one of them is not the name the
// row's symbol and line give (an element whose files were named apart by
// Z, a symbol made safe or cut for a file name), a last column, "File",
// names each row's file.
CResultTextFile LineTable(const std::vector<SXRaySpectrumLine>& spectrumLines, const std::vector<std::string>& files)
{
    bool apart = false;
    // The flag turns true as soon as one row's file differs from the name built from its symbol
    // and line, and the || then stops further name building. Each row k reads files[k], so files
    // needs at least one entry per spectrum line; WriteSpectrumFiles pushes exactly one per line.
    for (std::size_t k = 0; k < spectrumLines.size(); ++k)
        apart =
            apart
            || files[k]
                   != CResultXRayHandle::LineSpectrumFileName(spectrumLines[k].Symbol, spectrumLines[k].LineName);
    CResultTextFile lines;
    for (const char* header : {"Z", "Symbol", "Line", "Energy", "Total", "Back", "Char", "PtoB", "FWHM"})
        lines.Cell(header);
    // The extra column goes into both the header and every row, so the table keeps a fixed width
    // whether or not the File column is there.
    if (apart)
        lines.Cell("File");
    lines.EndLine();
    for (std::size_t k = 0; k < spectrumLines.size(); ++k) {
        const SXRaySpectrumLine& line = spectrumLines[k];
        // Z goes through IntegerCell, which writes the int32 with Value and then a tab, while the
        // other cells of the row use Cell.
        IntegerCell(lines, line.Z);
        lines.Cell(line.Symbol)
            .Cell(line.LineName)
            .Cell(line.Energy)
            .Cell(line.TotalArea)
            .Cell(line.BackgroundArea)
            .Cell(line.PeakArea)
            .Cell(line.PeakToBackground)
            .Cell(line.HalfWidth);
        if (apart)
            lines.Cell(files[k]);
        lines.EndLine();
    }
    // The table ends with an empty line, as the continuum and curve tables do.
    lines.EndLine();
    return lines;
}

// The continuum tables of a region: the film intensity per energy window and
// the phi-rho-z curves, as an energy-by-depth matrix and as a list. The
// last depth bin, above the surface, is not written.
class CContinuumTables
{
public:
    // m_windows is the smallest of the energy bin count and the PhiRhoZ and Film sizes, so any w
    // below it indexes all three. m_rows drops the last depth bin, and the zero check keeps the
    // unsigned subtraction from wrapping. For example, 50 depth bins give 49 rows and 0 bins give
    // 0 rows.
    explicit CContinuumTables(const SXRayBremsstrahlung& b)
        : m_b(b),
          m_windows(std::min({BinCount(b.EnergyAxis), b.PhiRhoZ.size(), b.Film.size()})),
          m_rows(BinCount(b.DepthAxis) > 0 ? BinCount(b.DepthAxis) - 1 : 0)
    {
    }

    // Writes one row per energy window: its centre and the film intensity.
    void Film(CResultTextFile& film) const
    {
        film.Cell("E(ev)").Cell("I film").EndLine();
        for (std::size_t w = 0; w < m_windows; ++w)
            film.Cell(m_b.EnergyAxis.Centre[w]).Cell(m_b.Film[w]).EndLine();
    }

    // One row per depth, a value and its error per energy window.
    void Matrix(CResultTextFile& table, bool generated) const
    {
        // Each window puts two header cells, its centre energy and "Error", matching the two value
        // cells per window in every row below.
        table.Cell("E(ev)->, Z(nm)|");
        for (std::size_t w = 0; w < m_windows; ++w)
            table.Cell(m_b.EnergyAxis.Centre[w]).Cell("Error");
        table.EndLine();
        for (std::size_t d = 0; d < m_rows; ++d) {
            table.Cell(m_b.DepthAxis.Centre[d]);
            for (std::size_t w = 0; w < m_windows; ++w) {
                const SXRayIntensityGE& p = Entry(w, d);
                // The generated flag selects the Generated or the Emitted pair, so both files
                // share one layout.
                table.Cell(generated ? p.Generated : p.Emitted).Cell(generated ? p.GeneratedError : p.EmittedError);
            }
            table.EndLine();
        }
        table.EndLine();
    }

    // One row per energy window and depth.
    void List(CResultTextFile& table, bool generated) const
    {
        // The energy window is the outer loop and the depth the inner one, so rows are grouped by
        // window. For example, 3 windows and 49 rows give 147 data lines.
        table.Cell("E (ev)").Cell("Z (nm)").Cell("PRZ").Cell("Error").EndLine();
        for (std::size_t w = 0; w < m_windows; ++w) {
            for (std::size_t d = 0; d < m_rows; ++d) {
                const SXRayIntensityGE& p = Entry(w, d);
                table.Cell(m_b.EnergyAxis.Centre[w])
                    .Cell(m_b.DepthAxis.Centre[d])
                    .Cell(generated ? p.Generated : p.Emitted)
                    .Cell(generated ? p.GeneratedError : p.EmittedError)
                    .EndLine();
            }
        }
        table.EndLine();
    }

private:
    // PhiRhoZ[w] is in range because w < m_windows. A depth past the end of a curve returns the
    // shared static zero entry, whose lifetime outlasts the returned reference.
    const SXRayIntensityGE& Entry(std::size_t w, std::size_t d) const
    {
        static const SXRayIntensityGE Zero;
        const std::vector<SXRayIntensityGE>& curve = m_b.PhiRhoZ[w].Curve;
        return d < curve.size() ? curve[d] : Zero;
    }

    // This is a reference to the caller's record, so the tables must not outlive it.
    // WriteBremsstrahlungFiles keeps them local to the call.
    const SXRayBremsstrahlung& m_b;
    std::size_t m_windows;
    std::size_t m_rows;
};

// The table of a region's line intensities: one row per element and
// computed line.
CResultTextFile IntensityTable(const SXRayCharacteristic& c)
{
    CResultTextFile intensity;
    for (const char* header : {"Line", "Z", "Energy Line", "I Generated", "Error I Generated", "I Emitted",
                               "Error I Emitted", "I Detected", "Error I Detected", "Film Intensity", "MAC (cm2/g)"})
        intensity.Cell(header);
    intensity.EndLine();
    // Rows go element by element, then in XRayLines order. Lines that are not flagged for the
    // element are skipped, so an element with no flagged line gives no row.
    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
        const SXRayElement& element = c.Element[e];
        for (const SXRayLineInfo& line : XRayLines) {
            if (!IsLineFlagged(element, line))
                continue;
            // lineIndex selects the element's result for this line.
            const SXRayIntensityGED& r = element.Line[static_cast<std::size_t>(line.lineIndex)];
            intensity.Cell(line.name);
            IntegerCell(intensity, element.Z);
            intensity.Cell(LineEnergyOf(element.Z, line))
                .Cell(r.Generated)
                .Cell(r.GeneratedError)
                .Cell(r.Emitted)
                .Cell(r.EmittedError)
                .Cell(r.Detected)
                .Cell(r.DetectedError)
                .Cell(ShellFilm(element, line.shell))
                .Cell(r.MassAbsorption)
                .EndLine();
        }
    }
    return intensity;
}

// The columns of a region's line phi-rho-z tables.
struct SCurveColumns {
    // Generated curves: one pair of columns per element and computed shell.
    std::vector<std::pair<std::string, const std::vector<SXRayIntensityG>*>> m_shells;
    // Emitted curves: one pair of columns per element and computed line.
    std::vector<std::pair<std::string, const std::vector<SXRayIntensityE>*>> m_lines;
};

// The curve pointers point into c's elements, so the columns are only valid while c lives;
// WriteCharacteristicFiles uses them within the same call. Generated columns come only for shells
// whose flag is set, and emitted columns only for flagged lines.
SCurveColumns CurveColumns(const SXRayCharacteristic& c)
{
    SCurveColumns columns;
    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
        const SXRayElement& element = c.Element[e];
        // The atomic number closes each label, so columns of different elements stay apart. For
        // example, Z 26 makes labels end in "26".
        const std::string z = std::to_string(element.Z);
        const bool present[3] = {element.HasK, element.HasL, element.HasM};
        const SXRayPhiRhoZG* curves[3] = {&element.GeneratedK, &element.GeneratedL, &element.GeneratedM};
        // The three entries of present and curves are in the same shell order, and ShellLetters is
        // read with that same index.
        for (int s = 0; s < 3; ++s) {
            if (present[s])
                columns.m_shells.emplace_back(ShellLetters[s] + z, &curves[s]->Curve);
        }
        for (const SXRayLineInfo& line : XRayLines) {
            if (IsLineFlagged(element, line))
                columns.m_lines.emplace_back(line.name + z, &EmittedCurve(element, line).Curve);
        }
    }
    return columns;
}

}  // namespace

// The region index is zero based and the file number one based. For example, the prefix
// "XCharIntensity_Reg" with index 0 gives "XCharIntensity_Reg1.txt".
std::string CResultXRayHandle::RegionFileName(const char* prefix, int regionIndex)
{
    return std::string(prefix) + std::to_string(regionIndex + 1) + ".txt";
}

std::string CResultXRayHandle::LineSpectrumFileName(const std::string& elementPart, const std::string& lineName)
{
    // For example, the element part "Fe" with the line "La" gives "XSLineEmi_wAbsD_Fe_La.txt".
    return "XSLineEmi_wAbsD_" + elementPart + "_" + lineName + ".txt";
}

std::string CResultXRayHandle::LineSpectrumFileName(const SXRaySpectrumLine& line) const
{
    // The first m_lineFiles entry with the line's Z supplies the element part. Without one, "Z"
    // and the number are used; for example, Z 26 becomes "Z26".
    const auto named = std::find_if(m_lineFiles.begin(), m_lineFiles.end(),
                                    [&line](const SLineFileElement& e) { return e.Z == line.Z; });
    // Every line is one of an element of the totals, which are named.
    return LineSpectrumFileName(named != m_lineFiles.end() ? named->part : "Z" + std::to_string(line.Z),
                                line.LineName);
}

// Each region writes its continuum files, then its line files, each only when its compute flag is
// set; the spectrum files are always written. Failures are gathered in failed instead of stopping,
// so one bad file does not keep the others from being written.
void CResultXRayHandle::WriteFiles()
{
    SFailedFiles failed;
    for (std::size_t i = 0; i < m_result.Region.size(); ++i) {
        const int region = static_cast<int>(i);
        if (m_result.ComputeBremsstrahlung)
            WriteBremsstrahlungFiles(m_result.Region[i].Bremsstrahlung, region, failed);
        if (m_result.ComputeCharacteristic)
            WriteCharacteristicFiles(m_result.Region[i].Characteristic, region, failed);
    }
    WriteSpectrumFiles(m_result.Spectrum, failed);
    // The error is thrown only after every file was tried, carrying the whole list of failures.
    if (!failed.empty())
        throw CResultFileError(failed);
}

void CResultXRayHandle::WriteBremsstrahlungFiles(const SXRayBremsstrahlung& b, int regionIndex,
                                                 SFailedFiles& failed) const
{
    // One set of tables serves all five files of the region: film, two matrices and two lists.
    const CContinuumTables tables(b);
    CResultTextFile::Write(
        m_resultFolder + RegionFileName("XBremPRZFilm_Reg", regionIndex),
        [&](CResultTextFile& film) { tables.Film(film); }, failed);
    // The generated flag is true for the Gen file and false for the Em file.
    for (const bool generated : {true, false}) {
        CResultTextFile::Write(
            m_resultFolder + RegionFileName(generated ? "XBremPRZGen_Reg" : "XBremPRZEm_Reg", regionIndex),
            [&](CResultTextFile& table) { tables.Matrix(table, generated); }, failed);
    }
    for (const bool generated : {true, false}) {
        CResultTextFile::Write(
            m_resultFolder + RegionFileName(generated ? "XBremPRZ3DGen_Reg" : "XBremPRZ3DEm_Reg", regionIndex),
            [&](CResultTextFile& table) { tables.List(table, generated); }, failed);
    }
}

void CResultXRayHandle::WriteCharacteristicFiles(const SXRayCharacteristic& c, int regionIndex,
                                                 SFailedFiles& failed) const
{
    // The same row rule as CContinuumTables: the last depth bin is left out, and zero bins give
    // zero rows rather than a wrapped count.
    const std::size_t rows = BinCount(c.DepthAxis) > 0 ? BinCount(c.DepthAxis) - 1 : 0;
    IntensityTable(c).Save(m_resultFolder + RegionFileName("XCharIntensity_Reg", regionIndex), failed);

    const SCurveColumns columns = CurveColumns(c);
    CResultTextFile::Write(
        m_resultFolder + RegionFileName("XCharPRZGen_Reg", regionIndex),
        [&](CResultTextFile& table) {
            // Generated shell curves write their Generated value and error. The emitted table
            // below writes Emitted and its error from the line curves.
            CurveTable(table, c.DepthAxis, rows, columns.m_shells, [](const SXRayIntensityG& v) {
                return std::pair{v.Generated, v.GeneratedError};
            });
        },
        failed);
    CResultTextFile::Write(
        m_resultFolder + RegionFileName("XCharPRZEm_Reg", regionIndex),
        [&](CResultTextFile& table) {
            CurveTable(table, c.DepthAxis, rows, columns.m_lines, [](const SXRayIntensityE& v) {
                return std::pair{v.Emitted, v.EmittedError};
            });
        },
        failed);
}

void CResultXRayHandle::WriteSpectrumFiles(const SXRaySpectrum& spectrum, SFailedFiles& failed) const
{
    const SXRaySpectrumTypeDetector& detected = spectrum.Emitted.State[3];
    const SXRaySpectrumTypeDetector& perElectron = spectrum.Emitted.State[4];

    CResultTextFile totals;
    totals.Cell("Type")
        .Cell("Total Intensity")
        .Cell("Background Intensity")
        .Cell("Characteristic Intensity")
        .EndLine();
    // The totals have one row per state, each holding its total, background and characteristic
    // sums.
    totals.Cell("Emi Spectrum")
        .Cell(detected.TotalSum)
        .Cell(detected.BackgroundSum)
        .Cell(detected.CharacteristicSum)
        .EndLine();
    totals.Cell("Emi Spectrum_N")
        .Cell(perElectron.TotalSum)
        .Cell(perElectron.BackgroundSum)
        .Cell(perElectron.CharacteristicSum)
        .EndLine();
    totals.Save(m_resultFolder + "XSIntensity.txt", failed);

    // at returns 0 for a channel past the end of a vector, so every channel row has all three
    // values even when a vector is shorter than the axis.
    const std::size_t channels = BinCount(spectrum.Axis);
    const auto at = [](const std::vector<double>& values, std::size_t k) {
        return k < values.size() ? values[k] : 0.0;
    };
    // Both states are written in the same layout, each to its own file.
    for (const auto& [state, name] :
         {std::pair{&detected, "XSEmi_Spectrum.txt"}, std::pair{&perElectron, "XSEmi_Spectrum_N.txt"}}) {
        const SXRaySpectrumTypeDetector& values = *state;
        CResultTextFile::Write(
            m_resultFolder + name,
            [&](CResultTextFile& table) {
                table.Cell("#E Channel (eV)").Cell("Total").Cell("Background").Cell("Characteristic").EndLine();
                for (std::size_t k = 0; k < channels; ++k)
                    table.Cell(spectrum.Axis.Centre[k])
                        .Cell(at(values.Total, k))
                        .Cell(at(values.Background, k))
                        .Cell(at(values.Characteristic, k))
                        .EndLine();
                table.EndLine();
            },
            failed);
    }

    // Names are collected in the order of spectrum.Emitted.Line, so LineTable's row k matches
    // files[k]. A name is recorded even when its file failed to save.
    std::vector<std::string> files;
    for (const SXRaySpectrumLine& line : spectrum.Emitted.Line) {
        WriteLineSpectrumFile(line, failed);
        // The same overload names the file in WriteLineSpectrumFile, so the table shows exactly
        // the name that was written.
        files.push_back(LineSpectrumFileName(line));
    }

    LineTable(spectrum.Emitted.Line, files).Save(m_resultFolder + "XSLine_Emi_wAbsD.txt", failed);
}

void CResultXRayHandle::WriteLineSpectrumFile(const SXRaySpectrumLine& line, SFailedFiles& failed) const
{
    CResultTextFile table;
    table.Cell("E (eV)").Cell("Total").Cell("Background").Cell("Characteristic").EndLine();
    // Rows stop at the shortest of the four window vectors, and longer vectors lose their extra
    // entries. For example, sizes 40, 40, 39 and 40 give 39 rows.
    const std::size_t n = std::min({line.WindowEnergy.size(), line.WindowTotal.size(), line.WindowBackground.size(),
                                    line.WindowCharacteristic.size()});
    for (std::size_t c = 0; c < n; ++c)
        table.Cell(line.WindowEnergy[c])
            .Cell(line.WindowTotal[c])
            .Cell(line.WindowBackground[c])
            .Cell(line.WindowCharacteristic[c])
            .EndLine();
    table.EndLine();
    // A failed save is added to failed, and the remaining lines are still written.
    table.Save(m_resultFolder + LineSpectrumFileName(line), failed);
}
