#include "results/EnergyLossZeros.h"

#include "results/CDistributionLayout.h"
#include "results/SResultELoss.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Text(const SResultELoss& record)
{
    std::ostringstream os;
    os << record;
    return os.str();
}

// Every family laid out, 1D on 6 channels and the x-y grids on 4 x 4; the
// total energy loss with values in depth and on the grid, the rest zeros.
SResultELoss LaidOut()
{
    SResultELoss r;
    r.m_nbElectron = 100;
    for (int q = 0; q < SResultELoss::QuantityCount; ++q) {
        const auto i = static_cast<std::size_t>(q);
        CDistributionLayout::SetUp(r.m_depth[i], -60.0, 0.0, 6);
        CDistributionLayout::SetUp(r.m_radial[i], 0.0, 60.0, 6);
        CDistributionLayout::SetUp(r.m_lateralX[i], -60.0, 60.0, 6);
        CDistributionLayout::SetUp(r.m_lateralY[i], -60.0, 60.0, 6);
        CDistributionLayout::SetUp(r.m_spatial[i], -60.0, 60.0, 4);
    }
    r.m_depth[SResultELoss::ELossTot].m_value[2] = -812.5;
    r.m_spatial[SResultELoss::ELossTot].m_value[1][3] = -40.25;
    return r;
}

}  // namespace

// Only the electric quantities' arrays whose every bit is 0 are left out: a
// negative zero or a value, however small, keeps its array, and the zeros of
// the other quantities stay. The text is that of the whole record, before
// and after restoring; leaving out twice changes nothing more.
TEST(EnergyLossZeros, TheElectricZerosComeBackBitForBit)
{
    SResultELoss record = LaidOut();
    record.m_radial[SResultELoss::ELossElectric].m_error[4] = -0.0;
    record.m_spatial[SResultELoss::dEdSElectric].m_value[2][0] = 4.9e-324;
    const std::string before = Text(record);

    SResultELoss left = record;
    LeaveOutElectricZeros(left);
    ASSERT_FALSE(left.m_leftOutZeros.empty());
    const SDistribution1D& depth = left.m_depth[SResultELoss::ELossElectric];
    EXPECT_EQ(depth.m_count, 6);
    EXPECT_EQ(depth.m_position.size(), 6u);
    EXPECT_TRUE(depth.m_value.empty() && depth.m_error.empty() && depth.m_cumulative.empty()
                && depth.m_cumulativeError.empty());
    EXPECT_EQ(left.m_radial[SResultELoss::ELossElectric].m_error.size(), 6u);
    EXPECT_TRUE(left.m_radial[SResultELoss::ELossElectric].m_value.empty());
    const SDistribution2D& grid = left.m_spatial[SResultELoss::dEdSElectric];
    ASSERT_EQ(grid.m_value.size(), 4u);
    EXPECT_EQ(grid.m_value[2].size(), 4u);
    EXPECT_TRUE(grid.m_value[1].empty() && grid.m_error[2].empty());
    EXPECT_TRUE(left.m_lateralY[SResultELoss::dEdSElectric].m_value.empty());
    EXPECT_EQ(left.m_depth[SResultELoss::dEdSBethe].m_value.size(), 6u);
    EXPECT_EQ(left.m_depth[SResultELoss::ELossTot].m_error.size(), 6u);
    EXPECT_EQ(left.m_spatial[SResultELoss::ELossTot].m_error[0].size(), 4u);
    const std::vector<std::uint32_t> lengths = left.m_leftOutZeros;
    LeaveOutElectricZeros(left);
    EXPECT_EQ(left.m_leftOutZeros, lengths);

    EXPECT_EQ(Text(left), before);
    SResultELoss scratch;
    EXPECT_EQ(Text(WholeRecord(left, scratch)), before);
    EXPECT_EQ(&WholeRecord(record, scratch), &record);
    RestoreElectricZeros(left);
    EXPECT_TRUE(left.m_leftOutZeros.empty());
    EXPECT_EQ(left.m_lateralX[SResultELoss::ELossElectric].m_cumulativeError.size(), 6u);
    EXPECT_EQ(Text(left), before);
}

// A record of a run point that kept no energy-loss distribution, or whose
// electric quantities hold values, has nothing left out.
TEST(EnergyLossZeros, NothingToLeaveOut)
{
    SResultELoss empty;
    LeaveOutElectricZeros(empty);
    EXPECT_TRUE(empty.m_leftOutZeros.empty());

    SResultELoss record = LaidOut();
    for (const int q : {SResultELoss::ELossElectric, SResultELoss::dEdSElectric}) {
        const auto i = static_cast<std::size_t>(q);
        for (auto* family : {&record.m_depth, &record.m_radial, &record.m_lateralX, &record.m_lateralY}) {
            SDistribution1D& d = (*family)[i];
            d.m_value.assign(6, 1.0);
            d.m_error = d.m_cumulative = d.m_cumulativeError = d.m_value;
        }
        for (auto* rows : {&record.m_spatial[i].m_value, &record.m_spatial[i].m_error})
            for (std::vector<double>& row : *rows)
                row.assign(4, 2.0);
    }
    const std::string before = Text(record);
    LeaveOutElectricZeros(record);
    EXPECT_TRUE(record.m_leftOutZeros.empty());
    EXPECT_EQ(Text(record), before);
}
