#pragma once

#include <cstdint>
#include <iosfwd>

// The trajectories kept for display and files.
struct SOptionResultTrajectory {
    bool DisplayTrajectory = false;
    std::int32_t NbTrajectory = 0;  // lowered to the electron count by a run
    // Which trajectories are kept: 0 the first ones, 1 the last ones,
    // 2 a window at Percentage, 3 every k-th.
    std::int8_t TrajectoryWhere = 3;
    std::int32_t Percentage = 0;
    // Not 0: trajectories are kept for "Trajectory.trj" and "Trajectory.dat".
    std::int8_t TrajectorySaveInFile = 1;
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionResultTrajectory& record);
std::istream& operator>>(std::istream& is, SOptionResultTrajectory& record);
