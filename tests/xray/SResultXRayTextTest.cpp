/*
 * Tests the text form of the X-ray result records, which puts one value on each line and is
 * written with operator<< and read with operator>>. A round trip must give back exactly the same
 * text. Small hand-built records check the layout of axes, curves, names and spectrum lines. A
 * result computed from one electron in a copper run point checks a whole record, also with CRLF
 * line ends. Damaged text must throw CFileFormatError, set the stream's fail state and leave the
 * target record unchanged.
 */
#include "xray/SResultXRayText.h"

#include "XRayTestSupport.h"

#include "data/CFileFormatError.h"
#include "data/CTextStreamReader.h"
#include "electron/STrajectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

template <typename T>
std::string Text(const T& record)
{
    std::ostringstream os;
    os << record;
    return os.str();
}

template <typename T>
T Read(const std::string& text)
{
    std::istringstream is(text);
    CTextStreamReader::ResetPosition(is);
    T record;
    is >> record;
    return record;
}

// The X-ray results of a small copper run point with one electron.
SResultXRay SmallResult()
{
    XRayRunPoint o;
    o.advanced.NbWindow.m_value = 3;
    o.advanced.NbFilm.m_value = 4;
    o.simulation.NbElectron = 1;
    o.simulation.IncidentEnergy = 10000.0;
    o.detector.TypeeVChannel = 4;
    auto handle = o.Handle();
    // The trajectory has two points, both in region 1, 20 units apart in depth, and a few non-zero
    // generated and emitted values, so the computed results have entries to write.
    STrajectory t;
    t.AllocatePoints();
    t.AllocateXRayArrays(o.simulation, o.specimen, o.advanced);
    t.m_lastPoint = 1;
    t.m_region[0] = t.m_region[1] = 1;
    t.m_energy[0] = 10000.0;
    t.m_z[0] = -300.0;
    t.m_z[1] = -320.0;
    t.m_bremsstrahlungGenerated[0][4] = 1e-3;
    t.m_kGenerated[0][0][1] = 2e-6;
    t.m_ka1Emitted[0][0][1] = 1e-6;
    handle->AddElectron(t);
    handle->ComputeResults();
    return handle->GetResult();
}

}  // namespace

TEST(SResultXRayText, DefaultRecordWritesItsCountsAndReadsBack)
{
    const SResultXRay empty;
    const std::string text = Text(empty);
    EXPECT_THAT(text, ::testing::StartsWith("0\n0\n0\n"));
    // Bremsstrahlung: the total (7 values and a blank), the energy axis (4
    // values and a blank), three counts of 0 and the depth axis.
    EXPECT_THAT(text, ::testing::StartsWith("0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n\n0\n0\n0\n0\n\n0\n0\n"));
    // Line ends are a lone '\n' on every platform.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const SResultXRay read = Read<SResultXRay>(text);
    EXPECT_EQ(read.NbRegion, 0);
    EXPECT_TRUE(read.Region.empty());
    // Writing the record that was read back must reproduce the text, the round-trip check used
    // throughout.
    EXPECT_EQ(Text(read), text);
}

TEST(SResultXRayText, AxisIntensitiesAndCurvesWriteOneValuePerLine)
{
    SXRayArray axis;
    axis.NbBin = 2;
    axis.Maximum = 100.0;
    axis.Step = 50.0;
    axis.Centre = {25.0, 75.0};
    // The expected text is the bin count, a zero for the field left unset, the maximum, the step
    // and each centre.
    EXPECT_EQ(Text(axis), "2\n0\n100\n50\n25\n75\n");

    // A curve entry and a window are followed by an empty line, a film value
    // is not; values in the general form with six digits.
    SXRayBremsstrahlung b;
    SXRayIntensityGE w;
    w.Generated = 1.0 / 3.0;
    w.Emitted = 0.00012345678;
    b.Window = {w};
    b.Film = {100.0, 2.5};
    SXRayPhiRhoZGE curve;
    curve.Curve = {w};
    b.PhiRhoZ = {curve};
    const std::string text = Text(b);
    // The window count 1 comes first, then the entry's values with zeros for those left unset and
    // a blank line, then the film count 2 and its values with no blank.
    EXPECT_THAT(text, ::testing::HasSubstr("\n1\n0.333333\n0\n0.000123457\n0\n\n2\n100\n2.5\n"));
    EXPECT_THAT(text, ::testing::EndsWith("\n1\n0.333333\n0\n0.000123457\n0\n\n\n"));
    EXPECT_EQ(Text(Read<SXRayBremsstrahlung>(text)), text);
}

TEST(SResultXRayText, TextsKeepTheirBlanksAndLongOnesAreWrittenEmpty)
{
    SXRayElement e;
    e.Z = 29;
    e.Symbol = "Cu";
    // The two trailing blanks must survive the round trip, so a name is taken as its whole line.
    e.Name = "Copper with blanks  ";
    const SXRayElement read = Read<SXRayElement>(Text(e));
    EXPECT_EQ(read.Z, 29);
    EXPECT_EQ(read.Symbol, "Cu");
    EXPECT_EQ(read.Name, "Copper with blanks  ");
    EXPECT_THAT(Text(e), ::testing::StartsWith("29\nCu\nCopper with blanks  \n0\n"));

    e.Name = std::string(199, 'n');
    EXPECT_EQ(Read<SXRayElement>(Text(e)).Name, e.Name);
    // At 199 bytes the name keeps its text, but at 200 it is written as an empty line; the symbol
    // before it is unaffected.
    e.Name = std::string(200, 'n');
    EXPECT_EQ(Read<SXRayElement>(Text(e)).Name, "");
    EXPECT_EQ(Read<SXRayElement>(Text(e)).Symbol, "Cu");
}

TEST(SResultXRayText, LinesAlternateWithTheirTwinsWithoutEfficiency)
{
    SXRaySpectrumTypePhoton photon;
    for (int i = 0; i < 3; ++i) {
        SXRaySpectrumLine line;
        line.Z = 26 + i;
        line.LineName = "Ka1";
        line.Intensity = 10.0 + i;
        line.WindowEnergy = {1.0, 2.0};
        line.WindowTotal = {3.0, 4.0};
        line.WindowBackground = {5.0, 6.0};
        line.WindowCharacteristic = {7.0, 8.0};
        photon.Line.push_back(line);
        // The twin without efficiency gets intensity 20 + i against 10 + i, so a mix-up between
        // the lists on reading shows up, for example 22 against 12 for i = 2.
        line.Intensity = 20.0 + i;
        photon.LineNoEfficiency.push_back(line);
    }
    const std::string text = Text(photon);
    // Five empty states, then the count.
    EXPECT_THAT(
        text, ::testing::StartsWith(std::string("0\n0\n0\n0\n\n")
                                        .append("0\n0\n0\n0\n\n0\n0\n0\n0\n\n0\n0\n0\n0\n\n0\n0\n0\n0\n\n3\n26\n")));
    const SXRaySpectrumTypePhoton read = Read<SXRaySpectrumTypePhoton>(text);
    ASSERT_EQ(read.Line.size(), 3u);
    ASSERT_EQ(read.LineNoEfficiency.size(), 3u);
    EXPECT_EQ(read.Line[2].Intensity, 12.0);
    EXPECT_EQ(read.LineNoEfficiency[2].Intensity, 22.0);
    EXPECT_EQ(read.LineNoEfficiency[1].Z, 27);
    EXPECT_EQ(read.Line[0].WindowCharacteristic, (std::vector<double>{7.0, 8.0}));
    EXPECT_EQ(Text(read), text);
}

TEST(SResultXRayText, ResultsOfARunPointReadBackWholeAlsoWithWindowsLineEnds)
{
    const SResultXRay result = SmallResult();
    ASSERT_FALSE(result.Spectrum.Emitted.Line.empty());
    const std::string text = Text(result);
    const SResultXRay read = Read<SResultXRay>(text);
    EXPECT_EQ(Text(read), text);
    EXPECT_EQ(read.NbRegion, 1);
    EXPECT_EQ(read.Region[0].Characteristic.NbElement, 1u);
    EXPECT_EQ(read.Region[0].Characteristic.Element[0].Symbol, "Cu");
    EXPECT_EQ(read.Spectrum.Axis.NbBin, 250);
    EXPECT_EQ(read.Spectrum.Emitted.Line[0].LineName, result.Spectrum.Emitted.Line[0].LineName);

    // Each '\n' is turned into "\r\n"; reading this must give the same record, so the carriage
    // returns are dropped on input.
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(Text(Read<SResultXRay>(crlf)), text);
}

TEST(SResultXRayText, DamagedTextIsAnErrorAndChangesNothing)
{
    const SResultXRay result = SmallResult();
    const std::string text = Text(result);

    // Cut short, a negative count, an atomic number beyond the tables, a word
    // where a number belongs.
    const std::string elementStart = "\n29\nCu\n";
    // The element block is found by its Z and symbol, so its Z can be replaced with 150, beyond
    // the element tables.
    const std::size_t z = text.find(elementStart);
    ASSERT_NE(z, std::string::npos);
    std::string badZ = text;
    badZ.replace(z + 1, 2, "150");
    std::string negative = text;
    negative.replace(4, 1, "-1");  // the region count
    std::string word = text;
    word.replace(text.size() / 2, 1, "x");
    for (const std::string& damaged : {text.substr(0, text.size() / 3), negative, badZ, word}) {
        // The target starts as a full result, so comparing its text afterwards shows that a failed
        // read leaves it as it was, not partly overwritten.
        SResultXRay record = SmallResult();
        std::istringstream is(damaged);
        EXPECT_THROW(is >> record, CFileFormatError);
        EXPECT_TRUE(is.fail());
        EXPECT_EQ(Text(record), text);
    }
    SResultXRay record;
    std::istringstream is(negative);
    // The message names both the field that failed and the record type.
    try {
        is >> record;
    } catch (const CFileFormatError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("region count"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("X-ray results"));
    }
}

TEST(SResultXRayText, CountFieldsBeyondTheirArraysWriteDefaults)
{
    // Missing entries are written as defaults, so the text read back has arrays as long as their
    // counts: two regions, one element and two centres of 0.
    SResultXRay result;
    result.NbRegion = 2;
    result.Region.resize(1);
    result.Characteristic.NbElement = 1;
    result.Spectrum.Axis.NbBin = 2;
    const SResultXRay read = Read<SResultXRay>(Text(result));
    EXPECT_EQ(read.Region.size(), 2u);
    EXPECT_EQ(read.Characteristic.Element.size(), 1u);
    EXPECT_EQ(read.Spectrum.Axis.Centre, (std::vector<double>{0.0, 0.0}));
}
