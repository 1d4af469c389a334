#pragma once

#include "electron/SResultInteractionVolume.h"
#include "results/CResultHandle.h"

#include <cstdint>
#include <iosfwd>
#include <string>

struct SOptionResultTrajectory;
struct SOptionSimulation;
struct SResultGeneral;
struct STrajectory;

// Keeps a selection of whole trajectories of one run point: at most M of its
// N electrons, chosen by one of four placements (the first ones, the last
// ones, a window at a percentage of the run point, one every k electrons),
// writes them to "Trajectory.trj" and "Trajectory.dat" and copies them into the
// run point's SResultInteractionVolume.
class CResultTrajectoryHandle : public CResultHandle
{
public:
    static constexpr const char* BinaryFileName = "Trajectory.trj";
    static constexpr const char* TextFileName = "Trajectory.dat";

    // Keeps at most NbTrajectory trajectories, lowered to the electron count
    // when larger (WriteBack tells the options).
    CResultTrajectoryHandle(const SResultGeneral& result, const SOptionResultTrajectory& option,
                            const SOptionSimulation& simulation);

    // Writes the lowered trajectory count into the option record.
    void WriteBack(SOptionResultTrajectory& option) const;

    // Keeps the walked trajectory when the placement selects it; the
    // electrons are numbered from 0 in the order they are added.
    void AddElectron(const STrajectory& trajectory) override;

    // Whether the placement selects electron index, the kept count aside.
    bool Selects(int index) const;

    void ComputeResults() override {}
    // With the trajectory files on, the binary and the text file.
    void WriteFiles() override;

    // Each writes its file whole or not at all, and throws CResultFileError
    // naming the file when it cannot be written.
    void WriteBinaryFile() const;
    void WriteTextFile() const;

    void CopyResults(SResultInteractionVolume* result) const;

    const SResultInteractionVolume& GetInteractionVolume() const { return m_interactionVolume; }

private:
    void KeepTrajectory(const STrajectory* trajectory);
    // The contents of the two files.
    void WriteBinary(std::ostream& out) const;
    void WriteText(std::ostream& out) const;

    bool m_saveInFile = false;
    std::int32_t m_nextElectron = 0;

    // The run point's folder as the general record holds it: named once its
    // option snapshot is in it, before any file here is written.
    const std::string& m_resultFolder;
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
