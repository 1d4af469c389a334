#pragma once

#include <cstdint>

// The flight direction of one electron. It is set from absolute angles and
// turned at every collision by a polar scattering angle and an azimuth
// measured about the current direction.
//
// Specimen frame: z points out of the specimen; the absolute angles (theta,
// phi) give the direction (sin theta cos phi, sin theta sin phi, -cos theta),
// so theta = 0 points straight into the specimen.
//
// Methods (code):
//   0          rotation matrices: the frame accumulates M(theta, phi) =
//              Rz(phi) Ry(theta) of every turn; an angle whose sine or cosine
//              is not a number leaves the direction as it was
//   2          direction vector turned in place (the classic direction-cosine
//              update of Monte Carlo electron codes)
//   any other  rotation matrices, where a cosine that is not a number counts
//              as 1 and a sine as 0
class CDirectionCosines
{
public:
    explicit CDirectionCosines(int code);

    // Turns the direction by theta and phi and writes the new cosines.
    void ComputeDirectionCosines(double& cx, double& cy, double& cz, double theta, double phi)
    {
        (this->*m_computeRoutine)(cx, cy, cz, theta, phi);
    }

    // Makes the absolute direction (theta, phi) the flight direction.
    void SetDirection(double theta, double phi) { (this->*m_setRoutine)(theta, phi); }

    void ComputeDirectionCosinesRotation(double& cx, double& cy, double& cz, double theta, double phi);
    void ComputeDirectionCosinesRotationFallback(double& cx, double& cy, double& cz, double theta,
                                                 double phi);
    void ComputeDirectionCosinesVector(double& cx, double& cy, double& cz, double theta, double phi);
    void SetDirectionRotation(double theta, double phi);
    void SetDirectionRotationFallback(double theta, double phi);
    void SetDirectionVector(double theta, double phi);

    // The accumulated frame of the rotation methods, row by row.
    const double (&Frame() const)[3][3] { return m_frame; }

private:
    using ComputeRoutine = void (CDirectionCosines::*)(double&, double&, double&, double, double);
    using SetRoutine = void (CDirectionCosines::*)(double, double);

    // m_frame = m_previousFrame x M(theta, phi) from the four trigonometric values.
    void Rotate(double cosTheta, double sinTheta, double cosPhi, double sinPhi);

    ComputeRoutine m_computeRoutine;
    SetRoutine m_setRoutine;
    double m_frame[3][3] = {};
    double m_previousFrame[3][3] = {};
    double m_direction[3] = {};
};
