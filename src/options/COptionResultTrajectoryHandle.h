#pragma once

#include "options/SOptionResultTrajectory.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <string>

class CIniFile;

// Option handle of the kept trajectories, section "OptionResultTrajectory".
// The only handle whose setters clamp to the minimum and maximum copies; its
// file reader stores four of the five keys without clamping.
class COptionResultTrajectoryHandle : public TOptionHandle<COptionResultTrajectoryHandle, SOptionResultTrajectory>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionResultTrajectory>& Table();

    bool GetDefaultDisplayTrajectory() const { return m_default.DisplayTrajectory; }
    bool GetDisplayTrajectory() const { return m_option.DisplayTrajectory; }
    void SetDisplayTrajectory(bool value);
    std::int32_t GetDefaultNbTrajectory() const { return m_default.NbTrajectory; }
    std::int32_t GetNbTrajectory() const { return m_option.NbTrajectory; }
    void SetNbTrajectory(std::int32_t value);
    std::int8_t GetTrajectoryWhere() const { return m_option.TrajectoryWhere; }
    void SetTrajectoryWhere(std::int8_t value);
    std::int32_t GetDefaultPercentage() const { return m_default.Percentage; }
    std::int32_t GetPercentage() const { return m_option.Percentage; }
    void SetPercentage(std::int32_t value);
    std::int8_t GetDefaultTrajectorySaveInFile() const { return m_default.TrajectorySaveInFile; }
    std::int8_t GetTrajectorySaveInFile() const { return m_option.TrajectorySaveInFile; }
    void SetTrajectorySaveInFile(std::int8_t value);
};
