// The result half of the simulation file.

#include "run/SResult.h"

#include "data/CFileFormatError.h"
#include "data/CTextStreamReader.h"
#include "options/SOption.h"
#include "results/CDistributionLayout.h"
#include "xray/SResultXRayText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Text(const SResult& result)
{
    std::ostringstream os;
    os << result;
    return os.str();
}

void ReadInto(const std::string& text, SResult& result)
{
    std::istringstream is(text);
    CTextStreamReader::ResetPosition(is);
    is >> result;
}

// count run points with a few values that tell them apart.
SResult Results(int count)
{
    SResult r;
    r.m_count = count;
    r.m_resultGeneral.resize(static_cast<std::size_t>(count));
    r.m_resultInteractionVolume.resize(static_cast<std::size_t>(count));
    r.m_resultBSE.resize(static_cast<std::size_t>(count));
    r.m_resultAbsE.resize(static_cast<std::size_t>(count));
    r.m_resultELoss.resize(static_cast<std::size_t>(count));
    r.m_resultXRay.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        r.m_resultBSE[k].m_coefficient = 0.3 + i;
        r.m_resultELoss[k].m_nbElectron = 1000 + i;
        SResultXRay& x = r.m_resultXRay[k];
        x.ComputeCharacteristic = true;
        x.NbRegion = 1;
        x.Region.resize(1);
        SXRayElement element;
        element.Z = 29;
        element.Symbol = "Cu";
        element.Name = "Copper";
        element.HasK = element.HasKa1 = true;
        element.Line[1].Detected = 12.5 + i;
        x.Region[0].Characteristic.Element = {element};
        x.Region[0].Characteristic.NbElement = 1;
        x.Spectrum.Axis.NbBin = 2;
        x.Spectrum.Axis.Centre = {5.0, 15.0};
    }
    return r;
}

}  // namespace

TEST(ResultHalf, NoRunPointIsASingleLineAndEmptiesTheStoredLists)
{
    SResult none;
    EXPECT_EQ(Text(none), "0\n");
    SResult r = Results(3);
    ReadInto("0\n", r);
    EXPECT_EQ(r.m_count, 0);
    EXPECT_TRUE(r.m_resultInteractionVolume.empty());
    EXPECT_TRUE(r.m_resultBSE.empty());
    EXPECT_TRUE(r.m_resultAbsE.empty());
    EXPECT_TRUE(r.m_resultELoss.empty());
    EXPECT_TRUE(r.m_resultXRay.empty());
    EXPECT_EQ(r.m_resultGeneral.size(), 3u);  // not stored, not touched
}

TEST(ResultHalf, RunPointsReadBackInOrderWithAnEmptyLineAfterEachRecord)
{
    const SResult written = Results(2);
    const std::string text = Text(written);
    EXPECT_THAT(text, ::testing::StartsWith("2\n0\n0\n\n"));  // count, then an empty kept-trajectory record
    std::ostringstream xray;
    xray << written.m_resultXRay[1];
    EXPECT_THAT(text, ::testing::EndsWith(xray.str() + "\n"));

    SResult r = Results(5);  // a run with more run points than the file
    ReadInto(text, r);
    EXPECT_EQ(r.m_count, 2);
    EXPECT_EQ(r.m_resultGeneral.size(), 5u);
    ASSERT_EQ(r.m_resultXRay.size(), 2u);
    EXPECT_EQ(r.m_resultBSE.size(), 2u);
    EXPECT_DOUBLE_EQ(r.m_resultBSE[1].m_coefficient, 1.3);
    EXPECT_EQ(r.m_resultELoss[1].m_nbElectron, 1001);
    EXPECT_EQ(r.m_resultXRay[1].Region[0].Characteristic.Element[0].Name, "Copper");
    EXPECT_EQ(r.m_resultXRay[1].Region[0].Characteristic.Element[0].Line[1].Detected, 13.5);
    EXPECT_EQ(Text(r), text);
}

TEST(ResultHalf, DamagedFileIsAnErrorAndReplacesNothing)
{
    const std::string text = Text(Results(2));
    for (const std::string& damaged : {text.substr(0, text.size() - 40), std::string("-2\n"), std::string("two\n"),
                                       std::string("3\n") + text.substr(2)}) {
        SResult r = Results(1);
        const std::string before = Text(r);
        std::istringstream is(damaged);
        EXPECT_THROW(is >> r, CFileFormatError) << damaged.substr(0, 10);
        EXPECT_EQ(r.m_count, 1);
        EXPECT_EQ(Text(r), before);
    }
}

// The lists read are as long as a run's lists, with no spare room; a count
// far beyond the file takes no memory ahead and fails at the file's end.
TEST(ResultHalf, ListsReadHoldTheirRunPointsAndNoMore)
{
    const std::string text = Text(Results(37));
    SResult r;
    ReadInto(text, r);
    EXPECT_EQ(r.m_resultInteractionVolume.capacity(), 37u);
    EXPECT_EQ(r.m_resultBSE.capacity(), 37u);
    EXPECT_EQ(r.m_resultAbsE.capacity(), 37u);
    EXPECT_EQ(r.m_resultELoss.capacity(), 37u);
    EXPECT_EQ(r.m_resultXRay.capacity(), 37u);

    std::istringstream huge("2147483647\n" + text.substr(3));
    EXPECT_THROW(huge >> r, CFileFormatError);
    EXPECT_EQ(r.m_count, 37);
}

TEST(ResultHalf, WriterWritesOnlyRunPointsThatEveryListHolds)
{
    SResult r = Results(3);
    r.m_resultXRay.resize(2);
    SResult read;
    ReadInto(Text(r), read);
    EXPECT_EQ(read.m_count, 2);
}

// Given the options, a run point whose configuration computes no X-rays
// keeps its X-ray record without the arrays of zeros, and one without an
// electric field its energy loss without the zeros of the electric
// quantities, as the run keeps them; the others, and those past the options'
// run points, keep them whole. Written again, every record gives the same
// text.
TEST(ResultHalf, RunPointsKeepTheirRecordsWithoutTheZerosTheyDidNotCompute)
{
    SResult written = Results(4);
    for (SResultXRay& x : written.m_resultXRay)
        x.Spectrum.Emitted.State[0].Total = {0.0, 0.0};
    for (SResultELoss& loss : written.m_resultELoss) {
        for (SDistribution1D& depth : loss.m_depth)
            CDistributionLayout::SetUp(depth, -100.0, 0.0, 4);
        loss.m_depth[SResultELoss::ELossTot].m_value = {-1.5, -2.5, 0.0, 0.0};
    }
    SOption options;
    options.m_count = 2;
    options.m_simulation.resize(2);
    options.m_electricField.resize(2);
    options.m_simulation[0].NbStepPosXInit = 2;
    options.m_simulation[1].NbStepEnergy = -3;  // one run point
    options.m_simulation[1].XRayCompute = true;
    options.m_electricField[1].ComputeElectricField.m_value = true;
    const std::string text = Text(written);

    SResult read;
    std::istringstream is(text);
    CTextStreamReader::ResetPosition(is);
    ReadResults(is, read, options);
    ASSERT_EQ(read.m_resultXRay.size(), 4u);
    const bool whole[] = {false, false, true, true};
    for (std::size_t r = 0; r < 4; ++r) {
        const SResultXRay& x = read.m_resultXRay[r];
        EXPECT_EQ(x.LeftOutZeros.empty(), whole[r]) << r;
        EXPECT_EQ(x.Spectrum.Emitted.State[0].Total.empty(), !whole[r]) << r;
        EXPECT_EQ(x.Spectrum.Axis.Centre.size(), 2u) << r;
        const SResultELoss& loss = read.m_resultELoss[r];
        EXPECT_EQ(loss.m_leftOutZeros.empty(), whole[r]) << r;
        EXPECT_EQ(loss.m_depth[SResultELoss::dEdSElectric].m_value.empty(), !whole[r]) << r;
        EXPECT_EQ(loss.m_depth[SResultELoss::dEdSElectric].m_position.size(), 4u) << r;
        EXPECT_EQ(loss.m_depth[SResultELoss::ELossTot].m_error.size(), 4u) << r;  // zeros shown
    }
    EXPECT_EQ(Text(read), text);
}
