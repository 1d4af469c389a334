#include "electron/CubicSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(CubicSplineTest, ClampedSplineReproducesACubic)
{
    // A cubic with its exact end slopes is its own spline.
    auto f = [](double x) { return 2.0 - x + 0.5 * x * x - 0.1 * x * x * x; };
    auto slope = [](double x) { return -1.0 + x - 0.3 * x * x; };
    const std::vector<double> x = {0.0, 0.5, 1.7, 2.0, 3.5, 5.0};
    std::vector<double> y;
    for (double v : x)
        y.push_back(f(v));
    std::vector<double> y2(x.size());
    ComputeSplineSecondDerivatives(x, y, slope(0.0), slope(5.0), y2);
    for (double v : {0.0, 0.2, 1.0, 1.9, 2.7, 4.99, 5.0})
        EXPECT_NEAR(EvaluateCubicSpline(x, y, y2, v), f(v), 1e-12) << v;
}

TEST(CubicSplineTest, NaturalSplineOfALineIsTheLineAndExtendsIt)
{
    const std::vector<double> x = {1.0, 2.0, 4.0, 8.0};
    const std::vector<double> y = {3.0, 5.0, 9.0, 17.0};
    std::vector<double> y2(4);
    ComputeSplineSecondDerivatives(x, y, kNaturalSplineEnd, kNaturalSplineEnd, y2);
    for (double d : y2)
        EXPECT_NEAR(d, 0.0, 1e-14);
    EXPECT_NEAR(EvaluateCubicSpline(x, y, y2, 0.0), 1.0, 1e-12);
    EXPECT_NEAR(EvaluateCubicSpline(x, y, y2, 10.0), 21.0, 1e-12);
}

TEST(CubicSplineTest, NaturalEndsHaveZeroSecondDerivative)
{
    const std::vector<double> x = {0.0, 1.0, 2.0, 3.0};
    const std::vector<double> y = {0.0, 1.0, 0.0, 1.0};
    std::vector<double> y2(4);
    ComputeSplineSecondDerivatives(x, y, kNaturalSplineEnd, kNaturalSplineEnd, y2);
    EXPECT_EQ(y2[0], 0.0);
    EXPECT_EQ(y2[3], 0.0);
    // 4 M1 + M2 = -12 and M1 + 4 M2 = 12 inside.
    EXPECT_NEAR(y2[1], -4.0, 1e-12);
    EXPECT_NEAR(y2[2], 4.0, 1e-12);
}

TEST(CubicSplineTest, BicubicSplineOfABilinearFunction)
{
    // f(u, v) = 1 + 2u + 3v + uv is linear along each grid, so the natural
    // splines reproduce it everywhere inside.
    const std::vector<double> u = {0.0, 1.0, 3.0, 4.0};
    const std::vector<double> v = {0.0, 0.5, 1.0, 2.0, 2.5};
    std::vector<std::vector<double>> rows;
    for (double a : u) {
        std::vector<double> row;
        for (double b : v)
            row.push_back(1 + 2 * a + 3 * b + a * b);
        rows.push_back(row);
    }
    std::vector<std::vector<double>> y2;
    ComputeRowSplineSecondDerivatives(u, v, rows, y2);
    ASSERT_EQ(y2.size(), 4u);
    for (double a : {0.0, 0.3, 2.2, 4.0})
        for (double b : {0.1, 1.0, 2.4})
            EXPECT_NEAR(EvaluateBicubicSpline(u, v, rows, y2, a, b), 1 + 2 * a + 3 * b + a * b, 1e-12);
}
