#pragma once

#include <cmath>
#include <cstring>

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
    enum class EMethod { Rotation, Vector, RotationFallback };
    // The method of a code (the options keep the integer).
    static EMethod MethodOf(int code)
    {
        return code == 0 ? EMethod::Rotation : code == 2 ? EMethod::Vector : EMethod::RotationFallback;
    }

    explicit CDirectionCosines(int code);

    // Turns the direction by theta and phi and writes the new cosines.
    void ComputeDirectionCosines(double& cx, double& cy, double& cz, double theta, double phi)
    {
        // The default method is called directly, so that it inlines.
        if (m_computeRoutine == &CDirectionCosines::ComputeDirectionCosinesRotation)
            ComputeDirectionCosinesRotation(cx, cy, cz, theta, phi);
        else
            (this->*m_computeRoutine)(cx, cy, cz, theta, phi);
    }

    // Makes the absolute direction (theta, phi) the flight direction.
    void SetDirection(double theta, double phi) { (this->*m_setRoutine)(theta, phi); }

    void ComputeDirectionCosinesRotation(double& cx, double& cy, double& cz, double theta, double phi)
    {
        const double c = std::cos(theta), s = std::sin(theta);
        const double cp = std::cos(phi), sp = std::sin(phi);
        if (!(std::isnan(c) || std::isnan(s) || std::isnan(cp) || std::isnan(sp)))
            Rotate(c, s, cp, sp);
        else
            std::memcpy(m_frame, m_previousFrame, sizeof(m_frame));
        cx = m_frame[0][2];
        cy = m_frame[1][2];
        cz = -m_frame[2][2];
        std::memcpy(m_previousFrame, m_frame, sizeof(m_frame));
    }
    void ComputeDirectionCosinesRotationFallback(double& cx, double& cy, double& cz, double theta, double phi);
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
    void Rotate(double c, double s, double cp, double sp)
    {
        const double(&p)[3][3] = m_previousFrame;
        for (int r = 0; r < 3; ++r) {
            m_frame[r][0] = p[r][0] * cp * c + p[r][1] * sp * c - p[r][2] * s;
            m_frame[r][1] = p[r][1] * cp - p[r][0] * sp;
            m_frame[r][2] = p[r][0] * cp * s + p[r][1] * sp * s + p[r][2] * c;
        }
    }

    ComputeRoutine m_computeRoutine;
    SetRoutine m_setRoutine;
    double m_frame[3][3] = {};
    double m_previousFrame[3][3] = {};
    double m_direction[3] = {};
};
