#include "electron/CInitialPosition.h"
#include "electron/CRandomNumbers.h"

#include "options/SOptionSimulation.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CInitialPositionTest, PointBeamEntersAtTheBeamPosition)
{
    SOptionSimulation s;
    s.BeamDiameter = 0.0;
    s.PosXInit = 12.5;
    s.PosYInit = -3.0;
    s.BeamTheta = 0.7;
    CInitialPosition position(s);
    CRandomNumbers random(-5, 5);
    for (int n = 0; n < 10; ++n) {
        double x = 1, y = 1, z = 1;
        EXPECT_EQ(position.ComputeInitialPosition(random, s, 0.5, 0.1, -0.8, x, y, z), 0);
        EXPECT_EQ(x, 12.5);
        EXPECT_EQ(y, -3.0);
        EXPECT_EQ(z, 0.0);
    }
}

TEST(CInitialPositionTest, GaussianSpotOfTheBeamDiameter)
{
    SOptionSimulation s;
    s.BeamDiameter = 10.0;
    s.PosXInit = 100.0;
    CInitialPosition position(s);
    EXPECT_NEAR(position.Spread(), 3.0303, 1e-4);

    // x comes from the first Gaussian deviate, y from the second.
    CRandomNumbers reference(-8, 4);
    const double a = reference.GetGaussianRandomNumber();
    const double b = reference.GetGaussianRandomNumber();
    CRandomNumbers random(-8, 4);
    double x, y, z;
    position.ComputeInitialPosition(random, s, 0.0, 0.0, -1.0, x, y, z);
    EXPECT_EQ(x, a * position.Spread() + 100.0);
    EXPECT_EQ(y, b * position.Spread());

    int insideX = 0, insideY = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        position.ComputeInitialPosition(random, s, 0.0, 0.0, -1.0, x, y, z);
        insideX += std::abs(x - 100.0) < 3.0303;
        insideY += std::abs(y) < 3.0303;
    }
    EXPECT_NEAR(insideX / double(n), 0.6827, 0.015);
    EXPECT_NEAR(insideY / double(n), 0.6827, 0.015);
}
