/*
 * Applies a surface charging field to steps that have already been drawn. The constructor binds
 * either CorrectStep, which bends the whole step once, or IntegrateStep, which flies it in
 * sub-steps through IntegrateFlight. Both read point i - 1 and the drawn step i, where i is
 * m_lastPoint. Both then rewrite the position, cosines, energy and m_dEdSElectric of point i and
 * recompute its angles with UpdateAngles. IntegrateStep also adds its sub-step count to the
 * trajectory's running statistics.
 */
#include "electron/CElectricField.h"

#include "data/PhysicalConstants.h"
#include "electron/STrajectory.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CElectricField::CElectricField(const SOptionPhysicsModel& physics, const SOptionElectricField& field)
    : m_correct(field.EFieldTrajectoryCalculationType == 1 ? &CElectricField::IntegrateStep
                                                           : &CElectricField::CorrectStep),
      m_eMax(field.EFieldEMax.m_value),
      m_v0(0.0),
      m_surfaceZ(0.0),
      m_zLimit(-1.0 * field.EFieldZMax.m_value),
      m_minimumEnergy(physics.MinimumElectronEnergy),
      m_subStepFactor(0.001)
{
    // The potential at the lower end of the layer. For example, eMax = 0.01 V/nm and EFieldZMax =
    // 100 nm give zLimit = -100 and v0 = -0.5 V.
    m_v0 = m_eMax * m_zLimit * 0.5;
}

double CElectricField::ComputeField(double z) const
{
    // A zero zLimit means there is no layer, and the check also keeps the division below from
    // dividing by zero. Example: z = -50 with zLimit = -100 and eMax = 0.01 gives 0.01 x (1 - 0.5)
    // = 0.005.
    if (z > m_surfaceZ || z < m_zLimit || m_zLimit == 0.0)
        return 0.0;
    return m_eMax * (1.0 - z / m_zLimit);
}

double CElectricField::ComputePotential(double z) const
{
    if (z > m_surfaceZ)
        return 0.0;
    if (z < m_zLimit || m_zLimit == 0.0)
        return m_v0;
    // Equal to eMax (z - z^2 / (2 zLimit)), so it is 0 at the surface and v0 at zLimit, and its
    // slope is the field. With the numbers above, z = -50 gives -0.5 x (1 - 0.25) = -0.375.
    return m_v0 * (2.0 * z / m_zLimit - z * z / (m_zLimit * m_zLimit));
}

void CElectricField::UpdateAngles(STrajectory& t, int i)
{
    constexpr double kPi = std::numbers::pi;
    const double cx = t.m_cosineX[i], cy = t.m_cosineY[i], cz = t.m_cosineZ[i];
    // Directions along z fix theta, with pi pointing out of the specimen; phi keeps its old value
    // because it has no meaning there.
    if (cz >= 1.0) {
        t.m_theta[i] = kPi;
        return;
    }
    if (cz <= -1.0) {
        t.m_theta[i] = 0.0;
        return;
    }
    // acos(-cz) matches the convention that the z cosine is -cos theta.
    t.m_theta[i] = std::acos(-cz);
    const double sine = std::sin(t.m_theta[i]);
    if (sine == 0.0)
        return;
    const double u = cx / sine;
    // cx / sin theta can stray just past plus or minus 1 through rounding, so it is held to the
    // acos domain. Each sign case of (cx, cy) maps v to an azimuth; for example, cx = cy = sin
    // theta / sqrt 2 gives v = pi/4 and phi = pi/4.
    const double v = u <= -1.0 ? kPi : u >= 1.0 ? 0.0 : std::acos(u);
    if (cx > 0.0 && cy > 0.0)
        t.m_phi[i] = kPi / 2.0 - v;
    else if (cx > 0.0)
        t.m_phi[i] = 2.0 * kPi - v;
    else if (cy > 0.0)
        t.m_phi[i] = 3.0 * kPi / 2.0 - v;
    else
        t.m_phi[i] = v + kPi / 2.0;
}

bool CElectricField::CorrectStep(STrajectory& t)
{
    const int i = t.m_lastPoint;
    const double startEnergy = t.m_energy[i - 1];
    const double s = t.m_step[i];
    const double startZ = t.m_z[i - 1];
    const double field = ComputeField(startZ);
    // A zero start energy would divide by zero, and a field that is not above 0, including NaN,
    // leaves the step as drawn.
    if (4.0 * startEnergy == 0.0 || !(field > 0.0)) {
        t.m_dEdSElectric[i] = 0.0;
        return false;
    }
    // Raises the end point towards the surface by field s^2 / (4E), the parabolic deflection over
    // the step. For example, field 0.005, s = 10 nm and E = 1000 eV give 0.000125 nm.
    t.m_z[i] += field * s * s / (4.0 * startEnergy);
    const double potentialChange = ComputePotential(t.m_z[i]) - ComputePotential(startZ);
    // The energy already carries the step's continuous loss; the field adds the potential
    // difference between the end and start depths.
    t.m_energy[i] += potentialChange;

    const double dx = t.m_x[i] - t.m_x[i - 1];
    const double dy = t.m_y[i] - t.m_y[i - 1];
    const double dz = t.m_z[i] - startZ;
    const double square = dx * dx + dy * dy + dz * dz;
    // The step is replaced by the chord from point i - 1 to the moved end point. If the chord's
    // square is 0 or NaN, the drawn length is kept.
    const double length = square > 0.0 ? std::sqrt(square) : s;
    if (length == 0.0) {
        t.m_dEdSElectric[i] = 0.0;
        return false;
    }
    t.m_cosineX[i] = dx / length;
    t.m_cosineY[i] = dy / length;
    t.m_cosineZ[i] = dz / length;
    t.m_step[i] = length;
    t.m_dEdSElectric[i] = potentialChange / length;
    UpdateAngles(t, i);
    return true;
}

bool CElectricField::IntegrateStep(STrajectory& t)
{
    const int i = t.m_lastPoint;
    const double field = ComputeField(t.m_z[i - 1]);
    // Sub-stepping needs a field and an energy above the minimum at the start point; otherwise the
    // step stays as drawn.
    if (!(field > 0.0) || !(t.m_energy[i - 1] > m_minimumEnergy)) {
        t.m_dEdSElectric[i] = 0.0;
        return false;
    }
    const SFlight f = IntegrateFlight(t, i, field);

    t.m_nbSubStep = f.nbSubStep;
    // Adds the count and its square to running sums, and keeps the running minimum and maximum.
    t.m_subStepMean += f.nbSubStep;
    t.m_subStepMax = std::max(t.m_subStepMax, f.nbSubStep);
    t.m_subStepMin = std::min(t.m_subStepMin, f.nbSubStep);
    t.m_subStepVariance += static_cast<double>(f.nbSubStep) * f.nbSubStep;

    t.m_step[i] = f.travelled;
    t.m_x[i] = f.position[0];
    t.m_y[i] = f.position[1];
    t.m_z[i] = f.position[2];
    t.m_cosineX[i] = f.direction[0];
    t.m_cosineY[i] = f.direction[1];
    t.m_cosineZ[i] = f.direction[2];
    t.m_energy[i] = f.energy;
    // The field's work per length actually flown; a flight of zero length records 0.
    t.m_dEdSElectric[i] = f.travelled != 0.0 ? f.work / f.travelled : 0.0;
    UpdateAngles(t, i);
    return true;
}

CElectricField::SFlight CElectricField::IntegrateFlight(const STrajectory& t, int i, double field) const
{
    constexpr double e = PhysicalConstants::ElementaryCharge;
    constexpr double m = PhysicalConstants::ElectronMass;
    // The flight starts at point i - 1, in the direction drawn for step i, with the energy of
    // point i - 1.
    SFlight f{{t.m_x[i - 1], t.m_y[i - 1], t.m_z[i - 1]},
              {t.m_cosineX[i], t.m_cosineY[i], t.m_cosineZ[i]},
              t.m_energy[i - 1],
              0.0,
              0.0,
              0};
    double* const p = f.position;
    double* const u = f.direction;
    double remaining = t.m_step[i];
    const double bethe = t.m_dEdSBethe[i];
    // Inside the layer the field is at most eMax, so the max keeps this scale at least the layer's
    // thickness.
    const double depthScale = std::max(1.0, field / m_eMax) * -m_zLimit;
    bool last = false;
    for (;;) {
        ++f.nbSubStep;
        // Non-relativistic speed from the kinetic energy. A zero energy would divide by zero in
        // the scales below, so it ends the flight.
        const double speed = std::sqrt(2.0 * e * f.energy / m);
        if (speed == 0.0)
            break;
        const double energyScale = f.energy / field;
        const double kineticScale = m * speed * speed / (e * field);
        // For example, E = 1000 eV and field 0.01 V/nm give energyScale = 1e5 nm. With a 100 nm
        // layer, depthScale is 100 nm, so h = 0.001 x 100 = 0.1 nm.
        const double h = m_subStepFactor * std::min({depthScale, energyScale, kineticScale});
        double length = h;
        // The last sub-step takes exactly what is left, so the lengths add up to the drawn step; a
        // NaN remainder also ends here.
        if (!(remaining > h)) {
            length = remaining;
            last = true;
        }
        remaining -= length;
        f.travelled += length;

        double next[3] = {p[0] + u[0] * length, p[1] + u[1] * length, p[2] + u[2] * length};
        // The drop under uniform acceleration over the time length / speed. Because m v^2 = 2eE,
        // this equals field length^2 / (4E), as in CorrectStep.
        next[2] += e * field * length * length / (2.0 * m * speed * speed);
        const double potentialChange = ComputePotential(next[2]) - ComputePotential(p[2]);
        // The energy takes both the field's potential change and the step's Bethe loss rate over
        // this length, but only the former counts as the field's work.
        f.energy += potentialChange + bethe * length;
        f.work += potentialChange;
        // A sub-step of length 0 (a step of length 0) keeps the direction.
        if (length != 0.0)
            for (int k = 0; k < 3; ++k)
                u[k] = (next[k] - p[k]) / length;
        std::copy(next, next + 3, p);
        // The flight ends when the energy falls below the minimum, when the electron rises above
        // the surface, or after the last sub-step.
        if (f.energy < m_minimumEnergy || next[2] > m_surfaceZ || last)
            break;
    }
    return f;
}
