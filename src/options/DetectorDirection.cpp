/*
 * Turns the detector's polar angle and azimuth, both in radians, into a unit vector, then carries
 * it into the specimen's frame by undoing the beam's tilt and rotation.
 */
#include "options/DetectorDirection.h"

#include "options/SOptionSimulation.h"

#include <cmath>

std::array<double, 3> DetectorDirection(const SOptionSimulation& simulation)
{
    const double thetaD = simulation.AngleThetaDetector;
    const double phiD = simulation.AnglePhiDetector;
    // Spherical to Cartesian with theta measured from z: theta = pi/2 and phi = 0 give (1, 0, 0),
    // and theta = 0 gives (0, 0, 1).
    const double dx = std::sin(thetaD) * std::cos(phiD);
    const double dy = std::sin(thetaD) * std::sin(phiD);
    const double dz = std::cos(thetaD);
    // d rotated about y by t and then about z by p.
    const double t = -simulation.BeamTheta;
    const double p = -simulation.BeamPhi;
    return {std::cos(t) * std::cos(p) * dx - std::sin(p) * dy + std::sin(t) * std::cos(p) * dz,
            std::cos(t) * std::sin(p) * dx + std::cos(p) * dy + std::sin(t) * std::sin(p) * dz,
            -std::sin(t) * dx + std::cos(t) * dz};
}
