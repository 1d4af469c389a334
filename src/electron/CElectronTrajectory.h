#pragma once

#include <vector>

class CElectronCrossSection;
class CEnergyLoss;
class CMeanFreePath;
class CRandomNumbers;
struct OptionsGeneral;
struct SOptionElectricField;
struct SOptionPhysicsModel;
struct SOptionSimulation;
struct SOptionSpecimen;
struct STrajectory;

// The Monte Carlo walk of one electron of the beam through the specimen,
// recorded point by point in the run point's STrajectory: the entry point,
// one point per elastic collision and, for an electron that leaves through
// the top, the exit point moved back onto the surface z = 0.
//
// Between collisions the electron flies straight over a step drawn from the
// elastic mean free path and loses energy continuously (Joy-Luo); with the
// electric field on, the field then corrects each step, and the next
// collision turns the direction the field left (the direction of flight is
// set again from the corrected direction cosines after every step the field
// bent). The walk ends when
// the trajectory is full (MaxPoints points), when the energy falls below the
// minimum electron energy (or below 0), or when the electron leaves the
// specimen through its top (z > hZMaxSpecimen) or its bottom
// (z < hZMinSpecimen). The specimen is unbounded in x and y.
//
// The whole specimen is walked with the composition of its first region;
// every point inside carries region number 1, the exit point through the top
// region number 0.
//
// Coordinates in nm (z points out of the specimen), energies in eV, angles in
// radians. One object per electron; the trajectory's point arrays must be
// allocated (STrajectory::AllocatePoints). The walk allocates nothing and
// opens nothing itself; the Mott tables of an element are read at its first
// collision in the run point.
class CElectronTrajectory
{
public:
    CElectronTrajectory(const SOptionSpecimen& specimen, const SOptionElectricField& field);

    // Walks one electron into the trajectory. The general options are not
    // used by the walk. Throws std::logic_error when the trajectory's point
    // arrays are not allocated.
    void Simulate(const OptionsGeneral& general, const SOptionSimulation& simulation,
                  STrajectory& trajectory, CRandomNumbers& random,
                  CElectronCrossSection& crossSection, CEnergyLoss& energyLoss,
                  CMeanFreePath& meanFreePath, const SOptionSpecimen& specimen,
                  const SOptionPhysicsModel& physics, const SOptionElectricField& field)
    {
        (this->*m_simulate)(general, simulation, trajectory, random, crossSection, energyLoss,
                            meanFreePath, specimen, physics, field);
    }

    void SimulateWithoutField(const OptionsGeneral& general, const SOptionSimulation& simulation,
                              STrajectory& trajectory, CRandomNumbers& random,
                              CElectronCrossSection& crossSection, CEnergyLoss& energyLoss,
                              CMeanFreePath& meanFreePath, const SOptionSpecimen& specimen,
                              const SOptionPhysicsModel& physics, const SOptionElectricField& field);
    void SimulateWithField(const OptionsGeneral& general, const SOptionSimulation& simulation,
                           STrajectory& trajectory, CRandomNumbers& random,
                           CElectronCrossSection& crossSection, CEnergyLoss& energyLoss,
                           CMeanFreePath& meanFreePath, const SOptionSpecimen& specimen,
                           const SOptionPhysicsModel& physics, const SOptionElectricField& field);

    // Stop rules after point i: true ends the walk.
    bool ContinueWalk(int i, STrajectory& trajectory, const SOptionSpecimen& specimen,
                      const SOptionPhysicsModel& physics);
    bool CheckRegion(int i, STrajectory& trajectory, const SOptionSpecimen& specimen);
    // Moves point i back along its step onto the plane z = 0.
    static void MoveToSurface(int i, STrajectory& trajectory);

    // Per-trajectory statistics over the scattering points.
    static void ResetStatistics(STrajectory& trajectory);
    static void ComputeStatistics(STrajectory& trajectory);

private:
    using WalkRoutine = void (CElectronTrajectory::*)(
        const OptionsGeneral&, const SOptionSimulation&, STrajectory&, CRandomNumbers&,
        CElectronCrossSection&, CEnergyLoss&, CMeanFreePath&, const SOptionSpecimen&,
        const SOptionPhysicsModel&, const SOptionElectricField&);
    using RegionRoutine = bool (CElectronTrajectory::*)(int, STrajectory&, const SOptionSpecimen&);

    template <bool kWithField>
    void Walk(const SOptionSimulation& simulation, STrajectory& trajectory, CRandomNumbers& random,
              CElectronCrossSection& crossSection, CEnergyLoss& energyLoss,
              CMeanFreePath& meanFreePath, const SOptionSpecimen& specimen,
              const SOptionPhysicsModel& physics, const SOptionElectricField& field);

    WalkRoutine m_simulate;
    RegionRoutine m_checkRegion;
    int m_nbRegion;
    // Per region and element the current total elastic cross section (nm2);
    // the walk fills the row of the first region.
    std::vector<std::vector<double>> m_totalCrossSections;
};
