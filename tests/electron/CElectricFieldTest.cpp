#include "electron/CElectricField.h"
#include "electron/STrajectory.h"

#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
SOptionElectricField Field(double eMax, double zMax, int method)
{
    SOptionElectricField f;
    f.ComputeElectricField.m_value = true;
    f.EFieldEMax.m_value = eMax;
    f.EFieldZMax.m_value = zMax;
    f.EFieldTrajectoryCalculationType = static_cast<std::int8_t>(method);
    return f;
}

SOptionPhysicsModel Physics(double minimumEnergy)
{
    SOptionPhysicsModel p;
    p.MinimumElectronEnergy = minimumEnergy;
    return p;
}

// A trajectory whose last point 1 ends a step from `from` along `direction`
// over `step` nm, with the continuous loss applied at `bethe` eV/nm.
STrajectory Step(const double (&from)[3], const double (&direction)[3], double step, double energy, double bethe)
{
    STrajectory t;
    t.AllocatePoints();
    t.m_lastPoint = 1;
    t.m_x[0] = from[0];
    t.m_y[0] = from[1];
    t.m_z[0] = from[2];
    t.m_energy[0] = energy;
    t.m_cosineX[1] = direction[0];
    t.m_cosineY[1] = direction[1];
    t.m_cosineZ[1] = direction[2];
    t.m_step[1] = step;
    t.m_x[1] = from[0] + direction[0] * step;
    t.m_y[1] = from[1] + direction[1] * step;
    t.m_z[1] = from[2] + direction[2] * step;
    t.m_dEdSBethe[1] = bethe;
    t.m_energy[1] = energy + bethe * step;
    t.m_theta[1] = 0.3;
    t.m_phi[1] = 1.7;
    t.m_subStepMin = 2000000000;
    return t;
}
}  // namespace

TEST(CElectricFieldTest, FieldAndPotential)
{
    CElectricField field(Physics(50), Field(0.01, 100, 0));
    EXPECT_DOUBLE_EQ(field.ComputeField(-10), 0.009);
    EXPECT_DOUBLE_EQ(field.ComputeField(0), 0.01);
    EXPECT_EQ(field.ComputeField(1), 0.0);
    EXPECT_EQ(field.ComputeField(-100), 0.0);
    EXPECT_EQ(field.ComputeField(-150), 0.0);
    EXPECT_DOUBLE_EQ(field.ComputePotential(-50), -0.375);
    EXPECT_EQ(field.ComputePotential(0), 0.0);
    EXPECT_EQ(field.ComputePotential(5), 0.0);
    EXPECT_DOUBLE_EQ(field.ComputePotential(-100), -0.5);
    EXPECT_EQ(field.ComputePotential(-1000), -0.5);

    CElectricField none(Physics(50), Field(0.01, 0, 0));
    EXPECT_EQ(none.ComputeField(-10), 0.0);
    EXPECT_EQ(none.ComputePotential(-10), 0.0);
}

TEST(CElectricFieldTest, OneShotCorrectionOfAStep)
{
    CElectricField field(Physics(50), Field(0.01, 100, 0));
    STrajectory t = Step({0, 0, -10}, {0, 0, -1}, 10, 10000, 0);
    EXPECT_TRUE(field.CorrectTrajectory(t));
    EXPECT_NEAR(t.m_z[1], -19.9999775, 1e-12);
    const double dV = field.ComputePotential(t.m_z[1]) - field.ComputePotential(-10);
    EXPECT_DOUBLE_EQ(t.m_energy[1], 10000 + dV);
    EXPECT_DOUBLE_EQ(t.m_step[1], 9.9999775);
    EXPECT_DOUBLE_EQ(t.m_dEdSElectric[1], dV / 9.9999775);
    // Straight down: c_z is exactly -1, theta 0, phi left as it was.
    EXPECT_EQ(t.m_cosineZ[1], -1.0);
    EXPECT_EQ(t.m_theta[1], 0.0);
    EXPECT_EQ(t.m_phi[1], 1.7);

    STrajectory up = Step({0, 0, -20}, {0, 0, 1}, 5, 10000, 0);
    field.CorrectTrajectory(up);
    EXPECT_EQ(up.m_cosineZ[1], 1.0);
    EXPECT_EQ(up.m_theta[1], std::numbers::pi);
}

TEST(CElectricFieldTest, StepsTheFieldLeavesAlone)
{
    for (int method : {0, 1}) {
        // No field strength.
        CElectricField zero(Physics(50), Field(0.0, 100, method));
        STrajectory t = Step({1, 2, -10}, {0.6, 0, -0.8}, 10, 10000, -5);
        t.m_dEdSElectric[1] = 99;
        EXPECT_FALSE(zero.CorrectTrajectory(t));
        EXPECT_EQ(t.m_z[1], -18.0);
        EXPECT_EQ(t.m_energy[1], 9950.0);
        EXPECT_EQ(t.m_dEdSElectric[1], 0.0);

        // A step that starts below the field layer.
        CElectricField field(Physics(50), Field(0.01, 100, method));
        STrajectory below = Step({0, 0, -150}, {0.6, 0, -0.8}, 10, 10000, -5);
        EXPECT_FALSE(field.CorrectTrajectory(below));
        EXPECT_EQ(below.m_z[1], -158.0);
        EXPECT_EQ(below.m_dEdSElectric[1], 0.0);
    }
}

TEST(CElectricFieldTest, IntegrationBendsTheStepSubStepBySubStep)
{
    const SOptionElectricField oneShot = Field(0.05, 1000, 0), integrated = Field(0.05, 1000, 1);
    CElectricField a(Physics(50), oneShot), b(Physics(50), integrated);
    const double dir[3] = {0.6, 0.0, -0.8};
    STrajectory ta = Step({0, 0, -30}, dir, 20, 5000, 0);
    STrajectory tb = Step({0, 0, -30}, dir, 20, 5000, 0);
    EXPECT_TRUE(a.CorrectTrajectory(ta));
    EXPECT_TRUE(b.CorrectTrajectory(tb));
    // The one-shot correction lifts the end by F s^2 / (4 E). Each of the 20
    // sub-steps of 1 nm lifts by F / (4 E) and hands its displacement on to
    // the direction, so sub-step k rises k F / (4 E): 210 F / (4 E) in all.
    const double f = 0.05 * (1 - 30.0 / 1000);
    EXPECT_NEAR(ta.m_z[1] - (-30 - 16), f * 400 / (4 * 5000), 1e-12);
    EXPECT_NEAR(tb.m_z[1] - (-30 - 16), 210 * f / (4 * 5000), 0.01 * 210 * f / (4 * 5000));
    EXPECT_NEAR(tb.m_x[1], 12.0, 1e-3);
    EXPECT_NEAR(tb.m_step[1], 20.0, 1e-9);
    EXPECT_NEAR(tb.m_energy[1], ta.m_energy[1], 1e-3);
    // Sub-steps: h = 0.001 * min(1000, E / F, m v^2 / (e F)) = 0.001 * 1000 nm.
    EXPECT_EQ(tb.m_nbSubStep, 20);
    EXPECT_EQ(tb.m_subStepMax, 20);
    EXPECT_EQ(tb.m_subStepMin, 20);
    EXPECT_EQ(tb.m_subStepMean, 20.0);
    EXPECT_EQ(tb.m_subStepVariance, 400.0);
    EXPECT_GT(tb.m_theta[1], 0.0);
}

TEST(CElectricFieldTest, IntegratedStepEndsWhereItCrossesTheSurface)
{
    CElectricField field(Physics(50), Field(0.05, 1000, 1));
    STrajectory t = Step({0, 0, -1.5}, {0, 0, 1}, 10, 5000, -2);
    EXPECT_TRUE(field.CorrectTrajectory(t));
    // Sub-steps of 1 nm: the second one ends above z = 0.
    EXPECT_GT(t.m_z[1], 0.0);
    EXPECT_LT(t.m_z[1], 1.0);
    EXPECT_NEAR(t.m_step[1], 2.0, 1e-9);
    EXPECT_EQ(t.m_nbSubStep, 2);
    EXPECT_NEAR(t.m_energy[1], 5000 - 4 + (field.ComputePotential(t.m_z[1]) - field.ComputePotential(-1.5)), 1e-9);
}

TEST(CElectricFieldTest, IntegratedStepOfZeroLengthKeepsItsDirection)
{
    CElectricField field(Physics(50), Field(0.05, 1000, 1));
    STrajectory t = Step({0, 0, -10}, {0.6, 0, -0.8}, 0, 5000, -2);
    field.CorrectTrajectory(t);
    EXPECT_EQ(t.m_cosineX[1], 0.6);
    EXPECT_EQ(t.m_cosineZ[1], -0.8);
    EXPECT_EQ(t.m_step[1], 0.0);
    EXPECT_EQ(t.m_dEdSElectric[1], 0.0);
    EXPECT_EQ(t.m_z[1], -10.0);
}

TEST(CElectricFieldTest, IntegrationStopsAtTheMinimumEnergy)
{
    CElectricField field(Physics(4990), Field(0.05, 1000, 1));
    STrajectory t = Step({0, 0, -30}, {0, 0, -1}, 20, 5000, -1);
    field.CorrectTrajectory(t);
    // About 1.05 eV/nm (continuous loss and field) takes the energy below
    // 4990 eV in the tenth sub-step of 1 nm.
    EXPECT_LT(t.m_energy[1], 4990.0);
    EXPECT_GT(t.m_energy[1], 4988.0);
    EXPECT_EQ(t.m_nbSubStep, 10);
    EXPECT_NEAR(t.m_step[1], 10.0, 1e-9);
}
