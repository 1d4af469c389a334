#pragma once

#include <array>

struct SOptionSimulation;

// The direction from the specimen towards the detector, a unit vector in the
// frame of the specimen (z up, out of its top): the detector's polar angle
// AngleThetaDetector and azimuth AnglePhiDetector, turned about y by
// -BeamTheta and then about z by -BeamPhi, the specimen's tilt and
// rotation. Its z component is the sine of the angle at which the detector
// looks at the specimen's top: the X-rays leave towards it through the top
// along paths of the depth over that sine, and where it is not above 0
// none leaves.
std::array<double, 3> DetectorDirection(const SOptionSimulation& simulation);
