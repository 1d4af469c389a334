/*
 * Checks the tab-separated text files that the X-ray result handle writes: the continuum and
 * characteristic files of each region, the spectrum files, the exact set of file names,
 * header-only output when there are no depth bins, and the error raised when a file cannot be
 * written. SmallRun builds a run point and feeds one hand-made trajectory through AddElectron and
 * then ComputeResults. Each test then calls WriteFiles, reads files back with Lines and compares
 * rows against GetResult values formatted with FormatDouble. Results must be computed before
 * WriteFiles so the files hold final values.
 */
#include "xray/CResultXRayHandle.h"

#include "XRayTestSupport.h"

#include "data/TextStreamWriter.h"
#include "electron/STrajectory.h"
#include "results/CResultFileError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// clang-format off
const std::vector<std::string> RegionFiles = {"XBremPRZFilm_Reg", "XBremPRZGen_Reg",   "XBremPRZEm_Reg",
                                              "XBremPRZ3DGen_Reg", "XBremPRZ3DEm_Reg", "XCharIntensity_Reg",
                                              "XCharPRZGen_Reg",  "XCharPRZEm_Reg"};
// clang-format on

// A copper run point of three windows and four depth bins with one electron
// whose single step, in the second depth bin, generates the continuum of the
// second window and the K and L shells.
struct SmallRun {
    // Options of the run; the handle is made from them, so they are set before Handle is called.
    XRayRunPoint o;
    std::unique_ptr<CResultXRayHandle> handle;

    // regions above 1 add copies of the first region, so every region has the same composition.
    explicit SmallRun(const std::string& folder, int regions = 1)
    {
        o.advanced.NbWindow.m_value = 3;
        o.advanced.NbFilm.m_value = 4;
        o.simulation.NbElectron = 1;
        // Starts at 1 because region 0 already exists; regions = 3 pushes two copies.
        for (int r = 1; r < regions; ++r)
            o.specimen.Region.push_back(o.specimen.Region[0]);
        o.specimen.NbRegion = regions;
        // Made after the window, film and region counts are set, so the handle is built with those
        // counts.
        handle = o.Handle(folder);
        STrajectory t;
        t.AllocatePoints();
        // Sized from the same options as the handle, so window, region and element counts agree
        // with the handle's.
        t.AllocateXRayArrays(o.simulation, o.specimen, o.advanced);
        // Points 0 and 1 make one step, whose values are stored at point 1.
        t.m_lastPoint = 1;
        // Region numbers on the trajectory start at 1, so 1 is the first region.
        t.m_region[0] = t.m_region[1] = 1;
        t.m_energy[0] = t.m_energy[1] = 20000.0;
        t.m_z[0] = -600.0;
        t.m_z[1] = -700.0;
        // Window 1 of point 1.
        t.m_bremsstrahlungGenerated[0][4] = 1e-3;
        // The index is point times windows plus window: 1 * 3 + 1 = 4 for window 1 of point 1.
        t.m_bremsstrahlungEmitted[0][4] = 5e-4;
        // Walks every shell through member pointers; a shell whose array for region 0, element 0
        // is empty is skipped.
        for (const SXRayShellArrays& shell : XRayShellArrays) {
            // Indices are region 0, element 0, then point 1 for the value.
            if (!(t.*shell.generated)[0][0].empty()) {
                (t.*shell.generated)[0][0][1] = 1e-6;
                // A null entry stands for a line with no emitted array, which is left untouched.
                for (auto emitted : shell.emitted)
                    if (emitted != nullptr)
                        (t.*emitted)[0][0][1] = 5e-7;
            }
        }
        // Adds the electron before ComputeResults, which turns the sums of the one electron into
        // results.
        handle->AddElectron(t);
        handle->ComputeResults();
    }
};

// Reads the named file in the test folder and splits it into lines; a final newline shows up as a
// last empty element.
std::vector<std::string> Lines(const TemporaryFolder& folder, const std::string& name)
{
    return SplitLines(ReadTextFile(folder.Path() / name));
}

}  // namespace

TEST(CResultXRayHandleFiles, BremsstrahlungFilesOfARegion)
{
    TemporaryFolder folder("korvalis_xray");
    SmallRun run(folder.Folder());
    run.handle->WriteFiles();

    const SXRayBremsstrahlung& b = run.handle->GetResult().Region[0].Bremsstrahlung;
    const std::vector<std::string> film = Lines(folder, "XBremPRZFilm_Reg1.txt");
    // Header plus one row per window: 1 + 3 = 4.
    ASSERT_EQ(film.size(), 4u);  // no empty line at the end
    EXPECT_EQ(film[0], "E(ev)\tI film\t");
    EXPECT_EQ(film[1], "3333.33\t" + FormatDouble(b.Film[0]) + "\t");
    EXPECT_EQ(film[3], "16666.7\t" + FormatDouble(b.Film[2]) + "\t");

    // Each window gets a value column and an Error column; rows are depth bins.
    for (const char* name : {"XBremPRZGen_Reg1.txt", "XBremPRZEm_Reg1.txt"}) {
        const std::vector<std::string> lines = Lines(folder, name);
        // Header, the depth bins but the last, one empty line.
        ASSERT_EQ(lines.size(), 5u) << name;
        EXPECT_EQ(lines[0], "E(ev)->, Z(nm)|\t3333.33\tError\t10000\tError\t16666.7\tError\t");
        EXPECT_EQ(lines[4], "");
        // Row 2 holds depth bin 1, the bin of the step.
        EXPECT_THAT(lines[2], StartsWith(FormatDouble(b.DepthAxis.Centre[1]) + "\t"));
    }
    // Window 1 at depth bin 1 is the only cell the step fills.
    const SXRayIntensityGE& p = b.PhiRhoZ[1].Curve[1];
    // Windows 0 and 2 print zero pairs around the window 1 pair.
    EXPECT_EQ(Lines(folder, "XBremPRZGen_Reg1.txt")[2], FormatDouble(b.DepthAxis.Centre[1]) + "\t0\t0\t"
                                                            + FormatDouble(p.Generated) + "\t"
                                                            + FormatDouble(p.GeneratedError) + "\t0\t0\t");

    for (const char* name : {"XBremPRZ3DGen_Reg1.txt", "XBremPRZ3DEm_Reg1.txt"}) {
        const std::vector<std::string> lines = Lines(folder, name);
        // One row per window and written depth bin: 3 windows times 3 bins, plus the header and
        // the last empty line, gives 11. The header is row 0, window 0 fills rows 1 to 3 and
        // window 1 starts at row 4.
        ASSERT_EQ(lines.size(), 1u + 3u * 3u + 1u) << name;
        EXPECT_EQ(lines[0], "E (ev)\tZ (nm)\tPRZ\tError\t");
        EXPECT_EQ(lines.back(), "");
    }
    // Window outer, depth inner: the fifth row is window 1, depth bin 1.
    EXPECT_EQ(Lines(folder, "XBremPRZ3DEm_Reg1.txt")[5], "10000\t" + FormatDouble(b.DepthAxis.Centre[1]) + "\t"
                                                             + FormatDouble(p.Emitted) + "\t"
                                                             + FormatDouble(p.EmittedError) + "\t");
}

TEST(CResultXRayHandleFiles, CharacteristicFilesOfARegion)
{
    TemporaryFolder folder("korvalis_xray");
    SmallRun run(folder.Folder());
    run.handle->WriteFiles();
    const SXRayCharacteristic& c = run.handle->GetResult().Region[0].Characteristic;
    const SXRayElement& cu = c.Element[0];

    const std::vector<std::string> intensity = Lines(folder, "XCharIntensity_Reg1.txt");
    ASSERT_EQ(intensity.size(), 6u);  // header and Ka1, Ka2, Kb1, La, Lb1
    EXPECT_EQ(intensity[0], "Line\tZ\tEnergy Line\tI Generated\tError I Generated\tI Emitted\tError I Emitted\t"
                            "I Detected\tError I Detected\tFilm Intensity\tMAC (cm2/g)\t");
    const SXRayIntensityGED& ka1 = cu.Line[1];
    // Copper is Z 29; the detected error column prints 0 and the film column takes the K film.
    EXPECT_EQ(intensity[1], "Ka1\t29\t8047\t" + FormatDouble(ka1.Generated) + "\t" + FormatDouble(ka1.GeneratedError)
                                + "\t" + FormatDouble(ka1.Emitted) + "\t" + FormatDouble(ka1.EmittedError) + "\t"
                                + FormatDouble(ka1.Detected) + "\t0\t" + FormatDouble(cu.FilmK) + "\t"
                                + FormatDouble(ka1.MassAbsorption) + "\t");
    // A positive value keeps the Detected column from matching a plain zero.
    EXPECT_GT(ka1.Detected, 0.0);
    EXPECT_THAT(intensity[4], StartsWith("La\t29\t930\t"));
    // The Lb1 row ends with the L film and the mass absorption of Line[6].
    EXPECT_THAT(intensity[5], ::testing::EndsWith("\t" + FormatDouble(cu.FilmL) + "\t"
                                                  + FormatDouble(cu.Line[6].MassAbsorption) + "\t"));

    const std::vector<std::string> generated = Lines(folder, "XCharPRZGen_Reg1.txt");
    // Three written depth rows between the header and the last empty line.
    ASSERT_EQ(generated.size(), 5u);
    EXPECT_EQ(generated[0], "Z (nm)\tK29PRZ\tK29Error PRZ\tL29PRZ\tL29Error PRZ\t");
    // With one electron the errors are printed as 0.
    EXPECT_EQ(generated[2], FormatDouble(c.DepthAxis.Centre[1]) + "\t"
                                + FormatDouble(cu.GeneratedK.Curve[1].Generated) + "\t0\t"
                                + FormatDouble(cu.GeneratedL.Curve[1].Generated) + "\t0\t");
    EXPECT_EQ(generated[4], "");

    const std::vector<std::string> emitted = Lines(folder, "XCharPRZEm_Reg1.txt");
    ASSERT_EQ(emitted.size(), 5u);
    // One value and error pair per emitted line, named by line and Z.
    EXPECT_EQ(emitted[0], "Z (nm)\tKa129PRZ\tKa129Error PRZ\tKa229PRZ\tKa229Error PRZ\tKb129PRZ\tKb129Error PRZ\t"
                          "La29PRZ\tLa29Error PRZ\tLb129PRZ\tLb129Error PRZ\t");
    EXPECT_EQ(emitted[4], "");
}

TEST(CResultXRayHandleFiles, SpectrumFiles)
{
    TemporaryFolder folder("korvalis_xray");
    SmallRun run(folder.Folder());
    run.handle->WriteFiles();
    const SXRaySpectrum& s = run.handle->GetResult().Spectrum;

    const std::vector<std::string> totals = Lines(folder, "XSIntensity.txt");
    // Header plus the emitted states 3 and 4, labelled "Emi Spectrum" and "Emi Spectrum_N".
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0], "Type\tTotal Intensity\tBackground Intensity\tCharacteristic Intensity\t");
    const SXRaySpectrumTypeDetector& s3 = s.Emitted.State[3];
    const SXRaySpectrumTypeDetector& s4 = s.Emitted.State[4];
    EXPECT_EQ(totals[1], "Emi Spectrum\t" + FormatDouble(s3.TotalSum) + "\t" + FormatDouble(s3.BackgroundSum) + "\t"
                             + FormatDouble(s3.CharacteristicSum) + "\t");
    EXPECT_EQ(totals[2], "Emi Spectrum_N\t" + FormatDouble(s4.TotalSum) + "\t" + FormatDouble(s4.BackgroundSum)
                             + "\t" + FormatDouble(s4.CharacteristicSum) + "\t");

    for (const auto& [name, state] :
         {std::pair{"XSEmi_Spectrum.txt", &s3}, std::pair{"XSEmi_Spectrum_N.txt", &s4}}) {
        const std::vector<std::string> lines = Lines(folder, name);
        ASSERT_EQ(lines.size(), 1u + 2000u + 1u) << name;  // every channel, the last included
        EXPECT_EQ(lines[0], "#E Channel (eV)\tTotal\tBackground\tCharacteristic\t");
        // Row 805 is channel 804 because the header takes row 0; the energy column checked here
        // and at channel 1999 equals 10 times the channel plus 5.
        EXPECT_EQ(lines[805], "8045\t" + FormatDouble(state->Total[804]) + "\t"
                                  + FormatDouble(state->Background[804]) + "\t"
                                  + FormatDouble(state->Characteristic[804]) + "\t");
        // At channel 1999 the characteristic column is 0.
        EXPECT_EQ(lines[2000], "19995\t" + FormatDouble(state->Total[1999]) + "\t"
                                   + FormatDouble(state->Background[1999]) + "\t0\t");
        EXPECT_EQ(lines.back(), "");
    }

    // Without lines the loop below would check nothing.
    ASSERT_FALSE(s.Emitted.Line.empty());
    for (const SXRaySpectrumLine& line : s.Emitted.Line) {
        // The name is built from the line's symbol and line name and must equal what the handle
        // itself uses.
        const std::string name = "XSLineEmi_wAbsD_" + line.Symbol + "_" + line.LineName + ".txt";
        EXPECT_EQ(name, run.handle->LineSpectrumFileName(line));
        const std::vector<std::string> lines = Lines(folder, name);
        // Header, one row per window energy, then the last empty line.
        ASSERT_EQ(lines.size(), line.WindowEnergy.size() + 2u) << name;
        EXPECT_EQ(lines[0], "E (eV)\tTotal\tBackground\tCharacteristic\t");
        EXPECT_EQ(lines.back(), "");
    }
    // Keeps the last line named Ka1, whose file is read below.
    const SXRaySpectrumLine* ka1 = nullptr;
    for (const SXRaySpectrumLine& line : s.Emitted.Line)
        if (line.LineName == "Ka1")
            ka1 = &line;
    ASSERT_NE(ka1, nullptr);
    const std::vector<std::string> ka1Lines = Lines(folder, "XSLineEmi_wAbsD_Cu_Ka1.txt");
    EXPECT_EQ(ka1Lines[1], FormatDouble(ka1->WindowEnergy[0]) + "\t" + FormatDouble(ka1->WindowTotal[0]) + "\t"
                               + FormatDouble(ka1->WindowBackground[0]) + "\t"
                               + FormatDouble(ka1->WindowCharacteristic[0]) + "\t");

    const std::vector<std::string> lines = Lines(folder, "XSLine_Emi_wAbsD.txt");
    ASSERT_EQ(lines.size(), s.Emitted.Line.size() + 2u);
    EXPECT_EQ(lines[0], "Z\tSymbol\tLine\tEnergy\tTotal\tBack\tChar\tPtoB\tFWHM\t");
    // Rows follow the order of Emitted.Line, starting after the header.
    std::size_t row = 1;
    for (const SXRaySpectrumLine& line : s.Emitted.Line) {
        EXPECT_EQ(lines[row++], "29\tCu\t" + line.LineName + "\t" + FormatDouble(line.Energy) + "\t"
                                    + FormatDouble(line.TotalArea) + "\t" + FormatDouble(line.BackgroundArea) + "\t"
                                    + FormatDouble(line.PeakArea) + "\t" + FormatDouble(line.PeakToBackground) + "\t"
                                    + FormatDouble(line.HalfWidth) + "\t");
    }
    EXPECT_EQ(lines.back(), "");
}

TEST(CResultXRayHandleFiles, EightFilesPerRegionThenTheSpectrumFiles)
{
    TemporaryFolder folder("korvalis_xray");
    // Three identical regions, so each region has its own eight files.
    SmallRun run(folder.Folder(), 3);
    run.handle->WriteFiles();
    std::vector<std::string> names;
    // Lists every file the writer left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> expected;
    for (int r = 0; r < 3; ++r)
        for (const std::string& prefix : RegionFiles)
            expected.push_back(CResultXRayHandle::RegionFileName(prefix.c_str(), r));
    for (const char* name :
         {"XSIntensity.txt", "XSEmi_Spectrum.txt", "XSEmi_Spectrum_N.txt", "XSLine_Emi_wAbsD.txt"})
        expected.push_back(name);
    for (const SXRaySpectrumLine& line : run.handle->GetResult().Spectrum.Emitted.Line)
        expected.push_back(run.handle->LineSpectrumFileName(line));
    // Order is not checked, since directory_iterator lists entries in no set order.
    EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(expected));
    // Index 9 gives suffix 10.
    EXPECT_EQ(CResultXRayHandle::RegionFileName("XBremPRZFilm_Reg", 9), "XBremPRZFilm_Reg10.txt");
}

TEST(CResultXRayHandleFiles, SwitchedOffPartsWriteOnlyTheSpectrumFiles)
{
    TemporaryFolder folder("korvalis_xray");
    XRayRunPoint o;
    o.simulation.XRayComputeBackground = false;
    o.simulation.XRayComputeCharacteristic = false;
    // No electron is added; ComputeResults runs on empty sums.
    auto handle = o.Handle(folder.Folder());
    handle->ComputeResults();
    handle->WriteFiles();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("XSIntensity.txt", "XSEmi_Spectrum.txt",
                                                       "XSEmi_Spectrum_N.txt", "XSLine_Emi_wAbsD.txt"));
    // With no lines the table holds only its header and the last empty line.
    EXPECT_THAT(Lines(folder, "XSLine_Emi_wAbsD.txt"),
                ElementsAre("Z\tSymbol\tLine\tEnergy\tTotal\tBack\tChar\tPtoB\tFWHM\t", ""));
}

TEST(CResultXRayHandleFiles, NoDepthBinsWriteHeadersOnly)
{
    TemporaryFolder folder("korvalis_xray");
    XRayRunPoint o;
    o.advanced.NbWindow.m_value = 1;
    // Zero depth bins, so every depth file has no data rows.
    o.advanced.NbFilm.m_value = 0;
    auto handle = o.Handle(folder.Folder());
    handle->ComputeResults();
    handle->WriteFiles();
    // The single window still gets its energy and Error header columns.
    EXPECT_THAT(Lines(folder, "XBremPRZGen_Reg1.txt"), ElementsAre("E(ev)->, Z(nm)|\t10000\tError\t", ""));
    EXPECT_THAT(Lines(folder, "XBremPRZ3DEm_Reg1.txt"), ElementsAre("E (ev)\tZ (nm)\tPRZ\tError\t", ""));
    EXPECT_THAT(Lines(folder, "XCharPRZGen_Reg1.txt"),
                ElementsAre("Z (nm)\tK29PRZ\tK29Error PRZ\tL29PRZ\tL29Error PRZ\t", ""));
}

TEST(CResultXRayHandleFiles, AFileThatCannotBeWrittenIsNamedAndTheOthersAreWhole)
{
    TemporaryFolder folder("korvalis_xray");
    SmallRun run(folder.Folder());
    // A folder in the way of two of the files.
    std::filesystem::create_directory(folder.Path() / "XBremPRZFilm_Reg1.txt");
    std::filesystem::create_directory(folder.Path() / "XSIntensity.txt");
    // WriteFiles has to throw once any file fails; reaching FAIL means it did not.
    try {
        run.handle->WriteFiles();
        FAIL() << "no error";
    } catch (const CResultFileError& error) {
        // Paths lists each failed file, the region file before the spectrum file.
        EXPECT_THAT(error.Paths(),
                    ElementsAre(folder.Folder() + "XBremPRZFilm_Reg1.txt", folder.Folder() + "XSIntensity.txt"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("XSIntensity.txt"));
    }
    // Files after the first failure are still written in full, so writing goes on past a failed
    // file.
    EXPECT_EQ(Lines(folder, "XBremPRZGen_Reg1.txt").size(), 5u);
    EXPECT_EQ(Lines(folder, "XSEmi_Spectrum.txt").size(), 2002u);
    EXPECT_EQ(Lines(folder, "XSLine_Emi_wAbsD.txt").size(),
              run.handle->GetResult().Spectrum.Emitted.Line.size() + 2u);
}
