#pragma once

struct SOptionElectricField;
struct SOptionPhysicsModel;
struct STrajectory;

// A charging field normal to the specimen surface, strongest at the surface
// (EFieldEMax, V/nm) and falling linearly to 0 at the depth EFieldZMax (nm),
// with its potential V(z) (the integral of the field from the surface). It
// corrects the last step of a trajectory after the step has been drawn and
// its continuous energy loss applied: it bends the step towards the surface,
// changes the energy by the potential difference and records the energy
// change per length in m_dEdSElectric.
//
// Methods (EFieldTrajectoryCalculationType): 1 integrates the step in small
// sub-steps; 0 and any other code correct the whole step at once.
class CElectricField
{
public:
    CElectricField(const SOptionPhysicsModel& physics, const SOptionElectricField& field);

    // Corrects point m_lastPoint of the trajectory. Returns true when the
    // step was changed (its direction with it), false when the field left it
    // as drawn.
    bool CorrectTrajectory(STrajectory& trajectory) { return (this->*m_correct)(trajectory); }

    double ComputeField(double z) const;
    double ComputePotential(double z) const;

    bool CorrectStep(STrajectory& trajectory);
    bool IntegrateStep(STrajectory& trajectory);

private:
    using Routine = bool (CElectricField::*)(STrajectory&);

    // Where the sub-steps of a step through the field end.
    struct SFlight {
        double position[3];   // nm
        double direction[3];  // cosines of the last sub-step
        double energy;        // eV
        double travelled;     // nm
        double work;          // eV, by the field
        int nbSubStep;
    };
    // Flies step i (as drawn, from point i - 1) in sub-steps short against
    // the depth, energy and kinetic scales of the field.
    SFlight IntegrateFlight(const STrajectory& trajectory, int i, double field) const;

    // Polar angle and azimuth of point i from its new direction cosines.
    static void UpdateAngles(STrajectory& trajectory, int i);

    Routine m_correct;
    double m_eMax;           // V/nm at the surface
    double m_v0;             // V from the surface to the lower end of the layer and below
    double m_surfaceZ;       // nm
    double m_zLimit;         // nm, -EFieldZMax
    double m_minimumEnergy;  // eV
    double m_subStepFactor;
};
