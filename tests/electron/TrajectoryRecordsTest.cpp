/*
 * Checks the trajectory result records. A point writes as one tab-separated text row and as a
 * fixed raw byte layout. An interaction volume writes as text and reads back. The text form of a
 * volume is its trajectory count and incident angle, then, for each trajectory, its collision
 * count, scattering count, type and point count on separate lines, followed by its point rows.
 * Damaged text is refused with CFileFormatError and leaves the record as it was. The working
 * trajectory record has per-point arrays only between AllocatePoints and ReleasePoints.
 */
#include "electron/SResultInteractionVolume.h"
#include "electron/STrajectory.h"

#include "data/CFileFormatError.h"
#include "data/MaxPoints.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(TrajectoryRecordsTest, PointRowAndHeader)
{
    SResultTrajectoryArray p;
    p.m_indiceRegion = 1;
    p.m_virtualCollision = false;
    p.m_posX = 1.5f;
    p.m_posY = -2.0f;
    p.m_posZ = -30.25f;
    p.m_energy = 19950.0f;
    std::ostringstream row;
    row << p;
    // Region and flag write as integers. The floats drop trailing zeros, so -2.0 appears as "-2".
    EXPECT_EQ(row.str(), "1\t0\t1.5\t-2\t-30.25\t19950");

    p.m_virtualCollision = true;
    p.m_posX = 1.0f / 3.0f;
    std::ostringstream six;
    six << p;
    // Rows carry six significant digits, so 1/3 writes as 0.333333 and a text round trip loses
    // precision.
    EXPECT_EQ(six.str(), "1\t1\t0.333333\t-2\t-30.25\t19950");

    std::ostringstream header;
    SResultTrajectoryArray::WriteHeader(header);
    EXPECT_EQ(header.str(), "IndiceRegion\tVirtualCollision\tPosX\tPosY\tPosZ\tEnergy\n");
}

TEST(TrajectoryRecordsTest, RawPointLayout)
{
    SResultTrajectoryArray p;
    // Four distinct bytes in the index make the byte-by-byte comparison fix their order in the raw
    // form. PosY and posZ are left at their defaults.
    p.m_indiceRegion = 0x01020304;
    p.m_virtualCollision = true;
    p.m_posX = 1.0f;
    p.m_energy = -2.0f;
    unsigned char raw[SResultTrajectoryArray::kRawSize];
    p.ToRaw(raw);
    // clang-format off
    const unsigned char expected[24] = {4, 3, 2, 1, 1, 0, 0, 0, 0, 0, 0x80, 0x3f,
                                        0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0,    0xc0};
    // clang-format on
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(raw[k], expected[k]) << k;
}

TEST(TrajectoryRecordsTest, InteractionVolumeRoundTrip)
{
    SResultInteractionVolume v;
    // The angle is pi/6 in radians. Text keeps six significant digits, so it reads back as
    // 0.523599.
    v.m_incidentAngle = 0.5235987755982988;
    for (int t = 0; t < 2; ++t) {
        SResultTrajectory trajectory;
        trajectory.m_nbCollision = 2 + t;
        trajectory.m_nbScattering = 1 + t;
        // The loop runs to nbCollision inclusive, giving nbCollision + 1 points: 3 for the first
        // trajectory and 4 for the second. The first and last points are virtual, and the last
        // sits at region 0 and z = 0.
        for (int i = 0; i <= trajectory.m_nbCollision; ++i) {
            SResultTrajectoryArray p;
            p.m_indiceRegion = i == trajectory.m_nbCollision ? 0 : 1;
            p.m_virtualCollision = i == 0 || i == trajectory.m_nbCollision;
            p.m_posX = 1.25f * i;
            p.m_posY = -0.5f * i * t;
            p.m_posZ = i == trajectory.m_nbCollision ? 0.0f : -12.345678f * i;
            p.m_energy = 20000.0f - 123.456f * i;
            trajectory.m_points.push_back(p);
        }
        v.m_trajectories.push_back(trajectory);
    }
    // The count is set by hand to match the vector. The writer emits it first, as the prefix below
    // shows.
    v.m_nbTrajectory = 2;

    std::stringstream text;
    text << v;
    // The prefix is the count 2, the angle, then the first trajectory's collisions 2, scattering
    // 1, type 3 and point count 3, then the start of its first row.
    EXPECT_EQ(text.str().substr(0, 24), "2\n0.523599\n2\n1\n3\n3\n1\t1\t0");
    SResultInteractionVolume back;
    text >> back;
    ASSERT_EQ(back.m_nbTrajectory, 2);
    ASSERT_EQ(back.m_trajectories.size(), 2u);
    EXPECT_NEAR(back.m_incidentAngle, 0.523599, 1e-12);
    for (int t = 0; t < 2; ++t) {
        const SResultTrajectory& a = v.m_trajectories[t];
        const SResultTrajectory& b = back.m_trajectories[t];
        EXPECT_EQ(b.m_nbCollision, a.m_nbCollision);
        EXPECT_EQ(b.m_nbScattering, a.m_nbScattering);
        // The type reads back as 3 although the test never sets it.
        EXPECT_EQ(b.m_type, 3);
        ASSERT_EQ(b.m_points.size(), a.m_points.size());
        for (std::size_t i = 0; i < a.m_points.size(); ++i) {
            EXPECT_EQ(b.m_points[i].m_indiceRegion, a.m_points[i].m_indiceRegion);
            EXPECT_EQ(b.m_points[i].m_virtualCollision, a.m_points[i].m_virtualCollision);
            // The tolerance is relative to the six written digits. The last point's z is 0, so its
            // tolerance is 0 and zero must survive exactly.
            EXPECT_NEAR(b.m_points[i].m_posZ, a.m_points[i].m_posZ, 1e-5 * std::abs(a.m_points[i].m_posZ));
            EXPECT_NEAR(b.m_points[i].m_energy, a.m_points[i].m_energy, 1e-5 * a.m_points[i].m_energy);
        }
    }
}

TEST(TrajectoryRecordsTest, EmptyInteractionVolume)
{
    SResultInteractionVolume v;
    v.m_incidentAngle = 0.25;
    std::stringstream text;
    text << v;
    // An empty volume writes only its count and angle.
    EXPECT_EQ(text.str(), "0\n0.25\n");
    SResultInteractionVolume back;
    // The target is prefilled with three trajectories to show that reading replaces the old
    // contents rather than appending to them.
    back.m_trajectories.resize(3);
    back.m_nbTrajectory = 3;
    text >> back;
    EXPECT_EQ(back.m_nbTrajectory, 0);
    EXPECT_TRUE(back.m_trajectories.empty());
    EXPECT_EQ(back.m_incidentAngle, 0.25);
}

TEST(TrajectoryRecordsTest, DamagedTextIsRefusedAndLeavesTheRecord)
{
    // clang-format off
    const char* damaged[] = {
        "1\n0.1\n2\n1\n3\n3\n1\t0\t0\t0\t0\t20000\n",          // cut short
        "1\n0.1\n2\n1\n3\n4001\n",                              // more points than a walk has
        "1\n0.1\n2\n1\n3\n1\n1\t2\t0\t0\t0\t20000\n\n",         // flag neither 0 nor 1
        "1\n0.1\n2\n1\n3\n1\n1\t0\tx\t0\t0\t20000\n\n",         // not a number
        "1\n0.1\n2\n1\n3\n1\n1\t0\t1e300\t0\t0\t20000\n\n",     // not a float
        "1\n0.1\n2\n1\n256\n1\n1\t0\t0\t0\t0\t20000\n\n",       // type beyond a byte
    };
    // clang-format on
    for (const char* text : damaged) {
        SResultInteractionVolume v;
        v.m_nbTrajectory = 0;
        // The angle of 7.0 is a marker: after each throw it and the empty trajectory list must be
        // untouched. Nothing is assigned before the whole text has been accepted.
        v.m_incidentAngle = 7.0;
        std::istringstream in(text);
        EXPECT_THROW(in >> v, CFileFormatError) << text;
        EXPECT_EQ(v.m_incidentAngle, 7.0);
        EXPECT_TRUE(v.m_trajectories.empty());
    }
}

TEST(TrajectoryRecordsTest, WorkingRecordAllocatesAndReleasesItsPoints)
{
    STrajectory t;
    EXPECT_FALSE(t.m_allocated);
    EXPECT_TRUE(t.m_x.empty());
    // AllocatePoints sizes every per-point array to MaxPoints and sets the flag.
    t.AllocatePoints();
    EXPECT_TRUE(t.m_allocated);
    EXPECT_EQ(t.m_energy.size(), static_cast<std::size_t>(MaxPoints));
    EXPECT_EQ(t.m_virtualCollision.size(), static_cast<std::size_t>(MaxPoints));
    // New entries are zero, down to the last index.
    EXPECT_EQ(t.m_dEdSElectric[MaxPoints - 1], 0.0);
    // ReleasePoints empties the arrays again and clears the flag.
    t.ReleasePoints();
    EXPECT_FALSE(t.m_allocated);
    EXPECT_TRUE(t.m_region.empty());
}
