/*
 * Round-trip tests for the stream operators of the absorbed, backscattered and energy-loss result
 * records. Helpers fill distributions and statistics with values that differ per channel and per
 * cell. RoundTrip writes a record to a string stream and reads it into a fresh default one, and
 * the tests compare the two. They check the line count of the text, that numbers come back with
 * six significant digits, and that a read from cut or damaged text throws CFileFormatError and
 * leaves the target record as it was.
 */
#include "data/CFileFormatError.h"
#include "results/SResultAbsE.h"
#include "results/SResultBSE.h"
#include "results/SResultELoss.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Fills a 1D distribution with channel-dependent values; scale makes two distributions differ, and
// a negative scale gives negative positions and widths.
SDistribution1D Distribution1D(int channels, double scale)
{
    SDistribution1D d;
    d.m_count = channels;
    d.m_width = 2.5 * scale;
    d.m_halfWidth = 1.25 * scale;
    d.m_min = -10.0 * scale;
    d.m_max = 10.0 * scale;
    d.m_extent = 7.0 * scale;
    d.m_total = 5.0 * scale;
    for (int i = 0; i < channels; ++i) {
        d.m_position.push_back(i * scale);
        // 0.1234567 × (i + 1) has seven significant digits, one more than the text keeps, hence
        // the relative tolerance in ExpectEqual.
        d.m_value.push_back(0.1234567 * (i + 1));
        d.m_error.push_back(0.01 * i);
        d.m_cumulative.push_back(i + 0.5);
        d.m_cumulativeError.push_back(-i * 0.25);
    }
    return d;
}

// Values i × 10 + j make each cell recognisable after reading: cell [1][0] is 10, and the error
// 0.5 × j gives 1.0 in column 2.
SDistribution2D Distribution2D(int channels)
{
    SDistribution2D d;
    d.m_count = channels;
    d.m_width = 3.0;
    d.m_halfWidth = 1.5;
    d.m_min = -6.0;
    d.m_max = 6.0;
    d.m_total = 42.0;
    for (int i = 0; i < channels; ++i) {
        d.m_position.push_back(i - 0.5);
        d.m_value.emplace_back();
        d.m_error.emplace_back();
        for (int j = 0; j < channels; ++j) {
            d.m_value.back().push_back(i * 10 + j);
            d.m_error.back().push_back(0.5 * j);
        }
    }
    return d;
}

// m_sumSquares is base², so Stat(-12.5) reads back 156.25 and Stat(3.0) a maximum of 4.
SStat Stat(double base)
{
    SStat s;
    s.m_count = 7;
    s.m_sum = base;
    s.m_sumSquares = base * base;
    s.m_max = base + 1;
    s.m_min = base - 1;
    return s;
}

// Compares count, extent, total, values and cumulative errors only: values within 5e-6 relative
// for the six-digit text, cumulative errors exactly since multiples of 0.25 print without loss.
void ExpectEqual(const SDistribution1D& a, const SDistribution1D& b)
{
    EXPECT_EQ(a.m_count, b.m_count);
    EXPECT_EQ(a.m_extent, b.m_extent);
    EXPECT_EQ(a.m_total, b.m_total);
    EXPECT_EQ(a.m_value.size(), b.m_value.size());
    // Stops at the shorter vector, so a size mismatch, reported above, cannot index past the end.
    for (std::size_t i = 0; i < a.m_value.size() && i < b.m_value.size(); ++i) {
        EXPECT_NEAR(a.m_value[i], b.m_value[i], 5e-6 * std::abs(a.m_value[i]));
        EXPECT_EQ(a.m_cumulativeError[i], b.m_cumulativeError[i]);
    }
}

int LineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Reads into a default Record, so members the writer left default read back as default; fail()
// must stay false.
template <typename Record>
Record RoundTrip(const Record& record, std::string* text = nullptr)
{
    std::stringstream stream;
    stream << record;
    if (text != nullptr)
        *text = stream.str();
    Record read;
    stream >> read;
    EXPECT_FALSE(stream.fail());
    return read;
}

TEST(ElectronResultRecords, DefaultRecordsWriteZerosAndEmptyMembers)
{
    std::string text;
    RoundTrip(SResultAbsE{}, &text);
    // 6 numbers, four 1D distributions (7 lines and an empty one), one 2D (6 and an empty one).
    EXPECT_EQ(LineCount(text), 6 + 4 * 8 + 7);
    EXPECT_EQ(text.substr(0, 12), "0\n0\n0\n0\n0\n0\n");

    RoundTrip(SResultBSE{}, &text);
    // Eight numbers, six statistics of six lines, seven 1D distributions of eight and one 2D of
    // seven.
    EXPECT_EQ(LineCount(text), 8 + 6 * 6 + 7 * 8 + 7);

    const SResultELoss eLoss = RoundTrip(SResultELoss{}, &text);
    // One number, six statistics, 24 1D distributions and six 2D ones.
    EXPECT_EQ(LineCount(text), 1 + 6 * 6 + 24 * 8 + 6 * 7);
    EXPECT_EQ(eLoss.m_nbElectron, 0);
    EXPECT_TRUE(eLoss.m_spatial[5].m_value.empty());
}

TEST(ElectronResultRecords, FilledRecordsComeBackWithSixSignificantDigits)
{
    SResultBSE bse;
    bse.m_nbBSE = 309;
    bse.m_nbElectron = 1000;
    bse.m_coefficient = 0.309;
    bse.m_coefficientError = 0.014614376;
    bse.m_coefficientReuter = 0.2991;
    bse.m_statMeanDepth = Stat(-12.5);
    bse.m_angularTheory = Distribution1D(4, 1.0);
    bse.m_lateralY = Distribution1D(3, 2.0);
    bse.m_spatial = Distribution2D(2);
    const SResultBSE bseRead = RoundTrip(bse);
    EXPECT_EQ(bseRead.m_nbBSE, 309);
    // 0.014614376 rounds to six significant digits, 0.0146144.
    EXPECT_DOUBLE_EQ(bseRead.m_coefficientError, 0.0146144);
    EXPECT_EQ(bseRead.m_coefficientReuter, 0.2991);
    EXPECT_EQ(bseRead.m_statMeanDepth.m_sumSquares, 156.25);
    ExpectEqual(bse.m_angularTheory, bseRead.m_angularTheory);
    ExpectEqual(bse.m_lateralY, bseRead.m_lateralY);
    // Members left default come back with 0 channels.
    EXPECT_EQ(bseRead.m_depth.m_count, 0);
    ASSERT_EQ(bseRead.m_spatial.m_count, 2);
    EXPECT_EQ(bseRead.m_spatial.m_value[1][0], 10.0);

    SResultAbsE absE;
    absE.m_nbAbsorbed = 690;
    absE.m_nbElectron = 1000;
    absE.m_transmitted = 0.25;
    absE.m_transmittedError = 0.0136931;
    absE.m_reserved = 3.5;
    absE.m_beamCurrent = 1e-9;
    absE.m_radial = Distribution1D(5, 3.0);
    absE.m_spatial = Distribution2D(3);
    const SResultAbsE absERead = RoundTrip(absE);
    EXPECT_EQ(absERead.m_transmitted, 0.25);
    EXPECT_EQ(absERead.m_transmittedError, 0.0136931);
    EXPECT_EQ(absERead.m_reserved, 3.5);
    EXPECT_EQ(absERead.m_beamCurrent, 1e-9);
    ExpectEqual(absE.m_radial, absERead.m_radial);
    EXPECT_EQ(absERead.m_spatial.m_error[2][2], 1.0);

    SResultELoss eLoss;
    eLoss.m_nbElectron = 250;
    eLoss.m_stat[SResultELoss::dEdSBethe] = Stat(3.0);
    eLoss.m_depth[SResultELoss::ELossElectric] = Distribution1D(2, 1.0);
    eLoss.m_lateralX[SResultELoss::dEdSTot] = Distribution1D(3, -1.0);
    eLoss.m_spatial[SResultELoss::ELossBethe] = Distribution2D(2);
    const SResultELoss eLossRead = RoundTrip(eLoss);
    EXPECT_EQ(eLossRead.m_nbElectron, 250);
    EXPECT_EQ(eLossRead.m_stat[SResultELoss::dEdSBethe].m_max, 4.0);
    ExpectEqual(eLoss.m_depth[SResultELoss::ELossElectric], eLossRead.m_depth[SResultELoss::ELossElectric]);
    ExpectEqual(eLoss.m_lateralX[SResultELoss::dEdSTot], eLossRead.m_lateralX[SResultELoss::dEdSTot]);
    EXPECT_EQ(eLossRead.m_depth[SResultELoss::ELossTot].m_count, 0);
    EXPECT_EQ(eLossRead.m_spatial[SResultELoss::ELossBethe].m_value[0][1], 1.0);
}

TEST(ElectronResultRecords, TruncatedTextIsAnErrorAndLeavesTheRecord)
{
    SResultBSE bse;
    bse.m_nbBSE = 5;
    bse.m_energy = Distribution1D(3, 1.0);
    std::stringstream full;
    full << bse;
    const std::string text = full.str();

    SResultBSE target;
    target.m_nbBSE = 77;
    std::stringstream cut(text.substr(0, text.size() / 2));
    // Reading half the text throws, and the target keeps m_nbBSE = 77 and an empty energy
    // distribution: nothing of the partial read is stored.
    EXPECT_THROW(cut >> target, CFileFormatError);
    EXPECT_EQ(target.m_nbBSE, 77);
    EXPECT_EQ(target.m_energy.m_count, 0);

    SResultELoss eLoss;
    eLoss.m_nbElectron = 3;
    std::stringstream damaged("12\nnot-a-number\n");
    // The first value, 12, parses but the second does not; m_nbElectron still holds 3 afterwards.
    EXPECT_THROW(damaged >> eLoss, CFileFormatError);
    EXPECT_EQ(eLoss.m_nbElectron, 3);
}

}  // namespace
