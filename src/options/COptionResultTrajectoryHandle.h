#pragma once

#include "options/SOptionResultTrajectory.h"

#include <cstdint>
#include <string>

class CIniFile;
template <typename Record>
class COptionTable;

// Option handle of the kept trajectories, section "OptionResultTrajectory".
// The only handle whose setters clamp to the minimum and maximum copies; its
// file reader stores four of the five keys without clamping.
class COptionResultTrajectoryHandle {
public:
    COptionResultTrajectoryHandle();

    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionResultTrajectory>& Table();

    bool CopyOption(const SOptionResultTrajectory& source, SOptionResultTrajectory& destination) const;
    bool ResetToDefault();
    bool SetOption(const SOptionResultTrajectory& option);
    bool GetOption(SOptionResultTrajectory& option) const;
    bool ReadOptionFile(const std::string& path);
    void ReadOptionFile(const CIniFile& ini);
    bool WriteOptionFile(const std::string& path) const;
    void WriteOptionFile(CIniFile& ini) const;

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

private:
    SOptionResultTrajectory m_option;
    SOptionResultTrajectory m_default;
    SOptionResultTrajectory m_minimum;
    SOptionResultTrajectory m_maximum;
};
