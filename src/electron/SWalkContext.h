#pragma once

class CElectronCrossSection;
class CEnergyLoss;
class CMeanFreePath;
class CRandomNumbers;
struct SOptionElectricField;
struct SOptionPhysicsModel;
struct SOptionSimulation;
struct SOptionSpecimen;

// What every walk of a run point shares: the run point's options, read only
// (the simulation record carries the run point's incident energy and beam
// position), and the physics objects built once for the run point. The
// random numbers go on from one electron to the next; the cross sections load
// their tables on first use.
struct SWalkContext {
    const SOptionSimulation& simulation;
    const SOptionSpecimen& specimen;
    const SOptionPhysicsModel& physics;
    const SOptionElectricField& field;
    CElectronCrossSection& crossSection;
    CEnergyLoss& energyLoss;
    CMeanFreePath& meanFreePath;
    CRandomNumbers& random;
};
