#include "options/COptionResultTrajectoryHandle.h"

#include "options/COptionTable.h"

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

}  // namespace

const COptionTable<SOptionResultTrajectory>& COptionResultTrajectoryHandle::Table()
{
    using F = EOptionForm;
    using R = SOptionResultTrajectory;
    const double least = std::numeric_limits<std::int32_t>::min();
    const double most = std::numeric_limits<std::int32_t>::max();
    // clang-format off
    static const COptionTable<R> table("OptionResultTrajectory", {
        OptionField<&R::DisplayTrajectory>("DisplayTrajectory", F::Switch, 1, 0, 1),
        // The setters clamp to the documented ranges; a file may hold what
        // the run handles: 0 or fewer trajectories keeps none, another
        // place keeps none, a window beyond the run keeps none, any code
        // but 0 saves.
        OptionField<&R::NbTrajectory>("NbTrajectory", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::TrajectoryWhere>("TrajectoryWhere", F::Integer, 3, 0, 3).File(kCodeMin, kCodeMax),
        OptionField<&R::Percentage>("Percentage", F::Integer, 0, 0, 100).File(least, most),
        OptionField<&R::TrajectorySaveInFile>("TrajectorySaveInFile", F::Integer, 1, 0, 2).File(kCodeMin, kCodeMax),
    });
    // clang-format on
    return table;
}

void COptionResultTrajectoryHandle::SetDisplayTrajectory(bool value)
{
    m_option.DisplayTrajectory =
        Clamp<unsigned char>(value, m_minimum.DisplayTrajectory, m_maximum.DisplayTrajectory) != 0;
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
    m_option.TrajectorySaveInFile = Clamp(value, m_minimum.TrajectorySaveInFile, m_maximum.TrajectorySaveInFile);
}
