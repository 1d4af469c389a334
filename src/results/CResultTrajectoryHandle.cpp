#include "results/CResultTrajectoryHandle.h"

#include "electron/STrajectory.h"
#include "options/SOptionResultTrajectory.h"
#include "options/SOptionSimulation.h"
#include "platform/WriteWholeFile.h"
#include "results/CResultFileError.h"
#include "results/SResultGeneral.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

void PutInt32(std::ostream& out, std::int32_t value)
{
    const std::uint32_t u = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                           static_cast<char>((u >> 16) & 0xff), static_cast<char>((u >> 24) & 0xff)};
    out.write(bytes, 4);
}

void PutDouble(std::ostream& out, double value)
{
    std::uint64_t u;
    std::memcpy(&u, &value, sizeof u);
    char bytes[sizeof u];
    for (std::size_t i = 0; i < sizeof u; ++i)
        bytes[i] = static_cast<char>((u >> (8 * i)) & 0xff);
    out.write(bytes, sizeof u);
}

}  // namespace

CResultTrajectoryHandle::CResultTrajectoryHandle(const SResultGeneral& result, const SOptionResultTrajectory& option,
                                                 const SOptionSimulation& simulation)
    : m_resultFolder(result.m_resultFolder)
{
    m_saveInFile = option.TrajectorySaveInFile != 0;
    const std::int32_t n = simulation.NbElectron;
    m_nbElectron = n;
    const std::int32_t m = std::min(n, option.NbTrajectory);
    m_nbTrajectory = m;
    m_where = option.TrajectoryWhere;
    m_percentage = option.Percentage;
    // The last M electrons of the run point (none is kept for an M of 0 or less).
    m_firstEnd = m > 0 ? n - m : n;
    // A percentage outside 0 to 100 (from a file) can put the window beyond
    // the run point, where no electron is kept; the indices are worked out
    // wide so that such a window never overflows them.
    const double fraction = std::trunc(static_cast<double>(n) * m_percentage * 0.01);
    const double lowest = -static_cast<double>(std::max(m, 0)) - 1.0;
    const double highest = static_cast<double>(std::max(n, 0)) + 1.0;
    const auto f = static_cast<std::int64_t>(std::clamp(fraction, lowest, highest));
    const std::int64_t first = f - 1;
    const std::int64_t last = std::min<std::int64_t>(first + m, static_cast<std::int64_t>(n) - 1);
    if (first > last || last < 0) {
        m_windowFirst = 0;
        m_windowLast = -1;
    } else {
        m_windowFirst = static_cast<std::int32_t>(first);
        m_windowLast = static_cast<std::int32_t>(last);
    }
    m_interval = m > 0 ? n / m : n;

    m_interactionVolume.m_nbTrajectory = 0;
    m_interactionVolume.m_incidentAngle = simulation.BeamTheta;
    m_interactionVolume.m_trajectories.clear();
}

bool CResultTrajectoryHandle::Selects(int index) const
{
    switch (m_where) {
    case 0: return index < m_nbTrajectory;
    case 1: return index >= m_firstEnd;
    case 2: return m_windowFirst <= index && index <= m_windowLast;
    case 3: return m_interval != 0 && (index + 1) % m_interval == 0;
    default: return false;
    }
}

void CResultTrajectoryHandle::WriteBack(SOptionResultTrajectory& option) const
{
    option.NbTrajectory = m_nbTrajectory;
}

void CResultTrajectoryHandle::AddElectron(const STrajectory& trajectory)
{
    const std::int32_t index = m_nextElectron++;
    if (m_interactionVolume.m_nbTrajectory >= m_nbTrajectory)
        return;
    if (Selects(index))
        KeepTrajectory(&trajectory);
}

void CResultTrajectoryHandle::WriteFiles()
{
    if (!m_saveInFile)
        return;
    SFailedFiles failed;
    for (void (CResultTrajectoryHandle::*write)() const :
         {&CResultTrajectoryHandle::WriteBinaryFile, &CResultTrajectoryHandle::WriteTextFile}) {
        try {
            (this->*write)();
        } catch (const CResultFileError& error) {
            failed.Append(error.Failed());
        }
    }
    if (!failed.empty())
        throw CResultFileError(failed);
}

void CResultTrajectoryHandle::KeepTrajectory(const STrajectory* trajectory)
{
    SResultTrajectory kept;
    const int n = trajectory->m_lastPoint;
    kept.m_nbCollision = n;
    kept.m_nbScattering = trajectory->m_nbScattering;
    kept.m_points.resize(static_cast<std::size_t>(n + 1));
    for (int i = 0; i <= n; ++i) {
        SResultTrajectoryArray& point = kept.m_points[static_cast<std::size_t>(i)];
        point.m_indiceRegion = trajectory->m_region[i];
        point.m_virtualCollision = trajectory->m_virtualCollision[i] != 0;
        point.m_posX = static_cast<float>(trajectory->m_x[i]);
        point.m_posY = static_cast<float>(trajectory->m_y[i]);
        point.m_posZ = static_cast<float>(trajectory->m_z[i]);
        point.m_energy = static_cast<float>(trajectory->m_energy[i]);
    }
    m_interactionVolume.m_trajectories.push_back(std::move(kept));
    m_interactionVolume.m_nbTrajectory = static_cast<std::int32_t>(m_interactionVolume.m_trajectories.size());
}

void CResultTrajectoryHandle::WriteBinaryFile() const
{
    const std::string path = m_resultFolder + BinaryFileName;
    std::string reason;
    if (!WriteWholeFile(
            path, [this](std::ostream& out) { WriteBinary(out); }, reason, EFileKind::Result))
        throw CResultFileError(path, reason);
}

void CResultTrajectoryHandle::WriteBinary(std::ostream& out) const
{
    PutInt32(out, m_interactionVolume.m_nbTrajectory);
    PutDouble(out, m_interactionVolume.m_incidentAngle);
    for (const SResultTrajectory& trajectory : m_interactionVolume.m_trajectories) {
        PutInt32(out, trajectory.m_nbCollision);
        PutInt32(out, trajectory.m_nbScattering);
        out.put(static_cast<char>(trajectory.m_type));
        for (const SResultTrajectoryArray& point : trajectory.m_points) {
            unsigned char raw[SResultTrajectoryArray::kRawSize];
            point.ToRaw(raw);
            out.write(reinterpret_cast<const char*>(raw), sizeof raw);
        }
    }
}

void CResultTrajectoryHandle::WriteTextFile() const
{
    const std::string path = m_resultFolder + TextFileName;
    std::string reason;
    if (!WriteWholeFile(
            path, [this](std::ostream& out) { WriteText(out); }, reason, EFileKind::Result))
        throw CResultFileError(path, reason);
}

void CResultTrajectoryHandle::WriteText(std::ostream& out) const
{
    out << "NumberTrajectories: " << m_interactionVolume.m_nbTrajectory << '\n';
    for (std::size_t t = 0; t < m_interactionVolume.m_trajectories.size(); ++t) {
        const SResultTrajectory& trajectory = m_interactionVolume.m_trajectories[t];
        out << "TrajectoryID: " << t << '\n';
        out << "NumberCollisions: " << trajectory.m_nbCollision << '\n';
        if (trajectory.m_nbCollision + 1 > 0)
            SResultTrajectoryArray::WriteHeader(out);
        for (const SResultTrajectoryArray& point : trajectory.m_points)
            out << point << '\n';
    }
}

void CResultTrajectoryHandle::CopyResults(SResultInteractionVolume* result) const { *result = m_interactionVolume; }
