#include "options/COptionResultTrajectoryHandle.h"

#include "options/COptionFileReader.h"
#include "platform/CIniFile.h"

#include <algorithm>
#include <limits>

namespace {

template <typename T>
T Clamp(T value, T minimum, T maximum)
{
    // Raised to the minimum first, then lowered to the maximum.
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

} // namespace

COptionResultTrajectoryHandle::COptionResultTrajectoryHandle()
{
    m_default.DisplayTrajectory = true;
    m_minimum.DisplayTrajectory = false;
    m_maximum.DisplayTrajectory = true;
    m_default.NbTrajectory = 200;
    m_minimum.NbTrajectory = 1;
    m_maximum.NbTrajectory = std::numeric_limits<std::int32_t>::max();
    m_default.TrajectoryWhere = 3;
    m_minimum.TrajectoryWhere = 0;
    m_maximum.TrajectoryWhere = 3;
    m_default.Percentage = 0;
    m_minimum.Percentage = 0;
    m_maximum.Percentage = 100;
    m_default.TrajectorySaveInFile = 1;
    m_minimum.TrajectorySaveInFile = 0;
    m_maximum.TrajectorySaveInFile = 2;
}

bool COptionResultTrajectoryHandle::CopyOption(const SOptionResultTrajectory& source,
                                               SOptionResultTrajectory& destination) const
{
    destination.DisplayTrajectory = source.DisplayTrajectory;
    destination.NbTrajectory = source.NbTrajectory;
    destination.TrajectoryWhere = source.TrajectoryWhere;
    destination.Percentage = source.Percentage;
    destination.TrajectorySaveInFile = source.TrajectorySaveInFile;
    return false;
}

bool COptionResultTrajectoryHandle::ResetToDefault() { return CopyOption(m_default, m_option); }
bool COptionResultTrajectoryHandle::SetOption(const SOptionResultTrajectory& option) { return CopyOption(option, m_option); }
bool COptionResultTrajectoryHandle::GetOption(SOptionResultTrajectory& option) const { return CopyOption(m_option, option); }

void COptionResultTrajectoryHandle::SetDisplayTrajectory(bool value)
{
    m_option.DisplayTrajectory = Clamp<unsigned char>(value, m_minimum.DisplayTrajectory,
                                                      m_maximum.DisplayTrajectory) != 0;
}

void COptionResultTrajectoryHandle::SetNbTrajectory(std::int32_t value)
{
    m_option.NbTrajectory = Clamp(value, m_minimum.NbTrajectory, m_maximum.NbTrajectory);
}

void COptionResultTrajectoryHandle::SetTrajectoryWhere(std::int8_t value)
{
    m_option.TrajectoryWhere = Clamp(value, m_minimum.TrajectoryWhere, m_maximum.TrajectoryWhere);
}

void COptionResultTrajectoryHandle::SetPercentage(std::int32_t value)
{
    m_option.Percentage = Clamp(value, m_minimum.Percentage, m_maximum.Percentage);
}

void COptionResultTrajectoryHandle::SetTrajectorySaveInFile(std::int8_t value)
{
    m_option.TrajectorySaveInFile =
        Clamp(value, m_minimum.TrajectorySaveInFile, m_maximum.TrajectorySaveInFile);
}

bool COptionResultTrajectoryHandle::ReadOptionFile(const std::string& path)
{
    const CIniFile ini(path);
    ReadOptionFile(ini);
    return false;
}

void COptionResultTrajectoryHandle::ReadOptionFile(const CIniFile& ini)
{
    const COptionFileReader r(ini, m_section);
    const SOptionResultTrajectory& lo = m_minimum;
    const SOptionResultTrajectory& hi = m_maximum;
    m_option.DisplayTrajectory = r.Bool(m_keyDisplayTrajectory, m_default.DisplayTrajectory);
    m_option.NbTrajectory =
        r.Integer(m_keyNbTrajectory, m_default.NbTrajectory, lo.NbTrajectory, hi.NbTrajectory);
    m_option.TrajectoryWhere = static_cast<std::int8_t>(r.Integer(
        m_keyTrajectoryWhere, m_default.TrajectoryWhere, lo.TrajectoryWhere, hi.TrajectoryWhere));
    m_option.Percentage = r.Integer(m_keyPercentage, m_default.Percentage, lo.Percentage, hi.Percentage);
    m_option.TrajectorySaveInFile = static_cast<std::int8_t>(
        r.Integer(m_keyTrajectorySaveInFile, m_default.TrajectorySaveInFile, lo.TrajectorySaveInFile,
                  hi.TrajectorySaveInFile));
}

bool COptionResultTrajectoryHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionResultTrajectoryHandle::WriteOptionFile(CIniFile& ini) const
{
    ini.WriteBool(m_section, m_keyDisplayTrajectory, m_option.DisplayTrajectory);
    ini.WriteInteger(m_section, m_keyNbTrajectory, m_option.NbTrajectory);
    ini.WriteInteger(m_section, m_keyTrajectoryWhere, m_option.TrajectoryWhere);
    ini.WriteInteger(m_section, m_keyPercentage, m_option.Percentage);
    ini.WriteInteger(m_section, m_keyTrajectorySaveInFile, m_option.TrajectorySaveInFile);
}
