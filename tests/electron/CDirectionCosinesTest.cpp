/*
 * Tests CDirectionCosines, which SetDirection seeds from the beam angles and which each
 * ComputeDirectionCosines call then turns by a polar angle and an azimuth, keeping the turned
 * frame between calls. The returned cosines come with z negated, so zero angles mean straight
 * down. The tests compare codes 0, 1 and 2 with an independent product of rotation matrices, check
 * unit length and turn angle, check how codes 0 and 1 agree, cover angles that are not a number,
 * and check the vector method of code 2.
 */
#include "electron/CDirectionCosines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// M(theta, phi) = Rz(phi) Ry(theta).
void Multiply(const double (&a)[3][3], double theta, double phi, double (&out)[3][3])
{
    const double c = std::cos(theta), s = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
    // Rz(phi) Ry(theta) written out; its third column (cp*s, sp*s, c) is the z axis turned by
    // theta and then by phi.
    const double m[3][3] = {{cp * c, -sp, cp * s}, {sp * c, cp, sp * s}, {-s, 0.0, c}};
    // The new turn multiplies on the right, so it acts in the axes of the frame built so far, not
    // in the fixed axes.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            out[r][k] = a[r][0] * m[0][k] + a[r][1] * m[1][k] + a[r][2] * m[2][k];
}
}  // namespace

TEST(CDirectionCosinesTest, StraightDownAfterAZeroSetUpInEveryMethod)
{
    // Whatever the set-up azimuth, zero angles must leave x and y near zero and z exactly -1.
    for (int code : {0, 1, 2, 7}) {
        CDirectionCosines d(code);
        d.SetDirection(0.0, 1.234);
        double cx = 9, cy = 9, cz = 9;
        d.ComputeDirectionCosines(cx, cy, cz, 0.0, 0.0);
        EXPECT_NEAR(cx, 0.0, 1e-15) << code;
        EXPECT_NEAR(cy, 0.0, 1e-15) << code;
        EXPECT_EQ(cz, -1.0) << code;
    }
}

TEST(CDirectionCosinesTest, SetUpAtRightAngle)
{
    for (int code : {0, 2}) {
        CDirectionCosines d(code);
        d.SetDirection(kPi / 2, 0.0);
        double cx, cy, cz;
        d.ComputeDirectionCosines(cx, cy, cz, 0.0, 0.0);
        EXPECT_EQ(cx, 1.0);
        EXPECT_EQ(cy, 0.0);
        // In double precision cos(kPi/2) is about 6.1e-17, not 0, and the z cosine must carry
        // exactly that value, negated, while x and y come out exactly 1 and 0.
        EXPECT_EQ(cz, -std::cos(kPi / 2));
        EXPECT_NEAR(cz, -6.1e-17, 1e-18);
    }
}

TEST(CDirectionCosinesTest, RotationFrameIsTheProductOfEveryTurn)
{
    const double beamTheta = 0.3, beamPhi = 1.1;
    const double turns[][2] = {{0.7, 2.0}, {1.9, -0.4}, {0.05, 5.5}};
    double expected[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double next[3][3];
    // The set-up counts as the first turn: identity times M(beamTheta, beamPhi).
    Multiply(expected, beamTheta, beamPhi, next);
    std::memcpy(expected, next, sizeof(next));

    CDirectionCosines d(0);
    d.SetDirection(beamTheta, beamPhi);
    for (const auto& turn : turns) {
        Multiply(expected, turn[0], turn[1], next);
        std::memcpy(expected, next, sizeof(next));
        double cx, cy, cz;
        d.ComputeDirectionCosines(cx, cy, cz, turn[0], turn[1]);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(d.Frame()[r][k], expected[r][k], 1e-14);
        // The direction is the frame's third column, with its z entry negated.
        EXPECT_NEAR(cx, expected[0][2], 1e-14);
        EXPECT_NEAR(cy, expected[1][2], 1e-14);
        EXPECT_NEAR(cz, -expected[2][2], 1e-14);
    }
}

TEST(CDirectionCosinesTest, EveryMethodTurnsByThePolarAngle)
{
    // Each update leaves a unit vector at the polar angle from the previous one.
    for (int code : {0, 1, 2}) {
        CDirectionCosines d(code);
        d.SetDirection(0.4, 0.9);
        // The direction after set-up, in the same form as the third column with z negated, used as
        // the first previous direction.
        double px = std::sin(0.4) * std::cos(0.9), py = std::sin(0.4) * std::sin(0.9), pz = -std::cos(0.4);
        // A turn of kPi sends the electron straight back, and a turn of 0 must keep it whatever
        // the azimuth.
        const double turns[][2] = {{0.2, 0.1}, {2.5, 3.0}, {1.0, 6.0}, {kPi, 1.0}, {0.0, 2.0}};
        for (const auto& turn : turns) {
            double cx, cy, cz;
            d.ComputeDirectionCosines(cx, cy, cz, turn[0], turn[1]);
            EXPECT_NEAR(cx * cx + cy * cy + cz * cz, 1.0, 1e-12) << code;
            EXPECT_NEAR(cx * px + cy * py + cz * pz, std::cos(turn[0]), 1e-12) << code;
            px = cx, py = cy, pz = cz;
        }
    }
}

TEST(CDirectionCosinesTest, CodeOneBehavesAsCodeZeroForFiniteAngles)
{
    CDirectionCosines zero(0), one(1);
    zero.SetDirection(0.2, 0.3);
    one.SetDirection(0.2, 0.3);
    for (double t : {0.1, 1.3, 2.9}) {
        double a[3], b[3];
        zero.ComputeDirectionCosines(a[0], a[1], a[2], t, 2 * t);
        one.ComputeDirectionCosines(b[0], b[1], b[2], t, 2 * t);
        // Exact equality, not a tolerance: for finite angles code 1 gives the same bits as code 0.
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(a[1], b[1]);
        EXPECT_EQ(a[2], b[2]);
    }
}

TEST(CDirectionCosinesTest, AngleThatIsNotANumber)
{
    // Code 0 keeps the previous direction.
    CDirectionCosines zero(0);
    zero.SetDirection(0.5, 0.5);
    double before[3], after[3];
    zero.ComputeDirectionCosines(before[0], before[1], before[2], 0.3, 0.2);
    // Code 0 returns exactly the cosines of the previous call.
    zero.ComputeDirectionCosines(after[0], after[1], after[2], kNaN, 0.2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(after[k], before[k]);
    // A failed set-up gives straight down.
    zero.SetDirection(kNaN, 0.0);
    // A set-up with a polar angle that is not a number must still leave z at exactly -1 after a
    // zero turn.
    zero.ComputeDirectionCosines(after[0], after[1], after[2], 0.0, 0.0);
    EXPECT_EQ(after[2], -1.0);

    // The other codes go on with cosine 1 and sine 0 for the failing value:
    // a polar angle that is not a number is no turn at all.
    for (int code : {1, 2}) {
        CDirectionCosines d(code);
        d.SetDirection(0.5, 0.5);
        d.ComputeDirectionCosines(before[0], before[1], before[2], 0.0, 0.0);
        d.ComputeDirectionCosines(after[0], after[1], after[2], kNaN, 0.7);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(after[k], before[k], 1e-15) << code;
        // An azimuth that is not a number turns with cos 1, sin 0.
        CDirectionCosines e(code);
        CDirectionCosines f(code);
        e.SetDirection(0.5, 0.5);
        f.SetDirection(0.5, 0.5);
        e.ComputeDirectionCosines(before[0], before[1], before[2], 0.4, kNaN);
        // A fresh object turned with azimuth 0 is the exact reference for the azimuth that is not
        // a number.
        f.ComputeDirectionCosines(after[0], after[1], after[2], 0.4, 0.0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(after[k], before[k]) << code;
    }
}

TEST(CDirectionCosinesTest, VectorMethodAlongTheAxis)
{
    CDirectionCosines d(2);
    d.SetDirection(0.0, 0.0);
    double cx, cy, cz;
    d.ComputeDirectionCosines(cx, cy, cz, 0.5, 0.25);
    // From the axis, code 2 must give the spherical formula bit for bit, with z negated.
    EXPECT_EQ(cx, std::sin(0.5) * std::cos(0.25));
    EXPECT_EQ(cy, std::sin(0.5) * std::sin(0.25));
    EXPECT_EQ(cz, -std::cos(0.5));
}
