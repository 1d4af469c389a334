#pragma once

#include <vector>

class CDirectionCosines;
class CElectricField;
struct SElement;
struct SOptionElectricField;
struct SOptionPhysicsModel;
struct SOptionSpecimen;
struct STrajectory;
struct SWalkContext;

// The Monte Carlo walk of one electron of the beam through the specimen,
// recorded point by point in the run point's STrajectory: the entry point,
// one point per elastic collision and, for an electron that leaves the
// specimen, the exit point moved back along its step onto the surface z = 0
// or onto the bottom z = hZMinSpecimen, so that the last step's length, loss
// and X-rays are those of its path inside.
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
// region number 0 (it is no collision), the exit point through the bottom
// region number 1, and an electron that leaves through the bottom is marked
// transmitted (STrajectory::m_transmitted).
//
// Coordinates in nm (z points out of the specimen), energies in eV, angles in
// radians. One object walks every electron of a run point, one after the
// other; the trajectory's point arrays must be allocated
// (STrajectory::AllocatePoints). The walk allocates nothing and
// opens nothing itself; the Mott tables of an element are read at its first
// collision in the run point.
class CElectronTrajectory
{
public:
    CElectronTrajectory(const SOptionSpecimen& specimen, const SOptionElectricField& field);

    // Walks one electron into the trajectory. Throws std::logic_error when
    // the trajectory's point arrays are not allocated.
    void Simulate(const SWalkContext& context, STrajectory& trajectory) { (this->*m_simulate)(context, trajectory); }

    // Stop rules after point i: true ends the walk. A step through the
    // bottom ends there even where the trajectory is full or the energy below
    // the minimum.
    bool ContinueWalk(int i, STrajectory& trajectory, const SOptionSpecimen& specimen,
                      const SOptionPhysicsModel& physics);
    bool CheckRegion(int i, STrajectory& trajectory, const SOptionSpecimen& specimen);
    // Moves point i back along its step onto the plane z = 0.
    static void MoveToSurface(int i, STrajectory& trajectory);
    // Moves point i back along its step onto the plane z = z_nm, shortening
    // the step and the energy it loses (at the step's mean loss per nm).
    static void MoveToPlane(int i, STrajectory& trajectory, double z_nm);

    // Per-trajectory statistics over the scattering points.
    static void ResetStatistics(STrajectory& trajectory);
    static void ComputeStatistics(STrajectory& trajectory);
    // Sums to means and variances by the count of scattering points.
    static void FinishStatistics(STrajectory& trajectory);

private:
    using WalkRoutine = void (CElectronTrajectory::*)(const SWalkContext&, STrajectory&);

    // What one walk carries from step to step beside the trajectory.
    struct SWalk;
    // The draws of one elastic collision: the partner element (-1 on the first
    // flight, which has none), the polar angle and azimuth draws.
    struct SCollision {
        int partner = -1;
        double angleDraw = 0.0;
        double azimuthDraw = 0.0;
    };

    template <bool kWithField>
    void Walk(const SWalkContext& context, STrajectory& trajectory);
    // The steps of the walk, in their order.
    void Start(const SWalkContext& context, SWalk& walk, STrajectory& t);
    double UpdateCrossSections(const SWalkContext& context, SWalk& walk, double energy_eV);
    SCollision DrawCollision(const SWalkContext& context, const SWalk& walk, double sum);
    void Fly(const SWalkContext& context, SWalk& walk, STrajectory& t, int i, double energy_eV,
             const SCollision& collision);
    static void BendInField(SWalk& walk, STrajectory& t, int i);
    static void Stop(const SWalkContext& context, STrajectory& t);

    WalkRoutine m_simulate;
    int m_nbRegion;
    // Per region and element the current total elastic cross section (nm2);
    // the walk fills the row of the first region.
    std::vector<std::vector<double>> m_totalCrossSections;
};
