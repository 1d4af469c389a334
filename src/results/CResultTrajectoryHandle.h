#pragma once

#include "electron/SResultInteractionVolume.h"

#include <cstdint>
#include <string>

struct OptionsGeneral;
struct SOptionResultTrajectory;
struct SOptionSimulation;
struct SResultGeneral;
struct STrajectory;

// Keeps a selection of whole trajectories of one run point: at most M of its
// N electrons, chosen by one of four placements (the first ones, the last
// ones, a window at a percentage of the run point, one every k electrons),
// writes them to "Trajectory.trj" and "Trajectory.dat" and copies them into the
// run point's SResultInteractionVolume.
class CResultTrajectoryHandle
{
public:
    static constexpr const char* BinaryFileName = "Trajectory.trj";
    static constexpr const char* TextFileName = "Trajectory.dat";

    // Lowers NbTrajectory of the option record to the electron count when larger.
    CResultTrajectoryHandle(const OptionsGeneral* general, const SResultGeneral* result,
                            SOptionResultTrajectory* option, const SOptionSimulation* simulation);

    // Keeps the walked trajectory of electron index (0-based) when the
    // placement selects it.
    void AddElectron(int index, const STrajectory* trajectory);

    // Whether the placement selects electron index, the kept count aside.
    bool Selects(int index) const;

    void ComputeResults() {}

    // Each throws CResultFileError naming its file when it cannot be written.
    void WriteBinaryFile() const;
    void WriteTextFile() const;

    void CopyResults(SResultInteractionVolume* result) const;

    const SResultInteractionVolume& GetInteractionVolume() const { return m_interactionVolume; }

private:
    void KeepTrajectory(const STrajectory* trajectory);

    std::string m_resultFolder;
    SResultInteractionVolume m_interactionVolume;
    std::int32_t m_nbElectron = 0;
    std::int32_t m_nbTrajectory = 0;
    std::int8_t m_where = 0;
    std::int32_t m_percentage = 0;
    std::int32_t m_firstEnd = 0;
    std::int32_t m_windowFirst = 0;
    std::int32_t m_windowLast = 0;
    std::int32_t m_interval = 0;
};
