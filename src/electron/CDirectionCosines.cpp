/*
 * Carries out the direction updates that the header does not inline. The constructor binds one set
 * routine and one compute routine for a method code. The rotation routines share m_frame, whose
 * third column is the flight direction, and m_previousFrame, which each turn multiplies. The
 * vector routines share m_direction. SetDirection has to come before the first turn, because all
 * three start as zeros and a turn would otherwise work from a zero frame or a zero vector.
 */
#include "electron/CDirectionCosines.h"

#include <cmath>
#include <cstring>

namespace {
// Sine and cosine for the methods that go on with cosine 1 and sine 0 when a
// value cannot be evaluated.
double GuardedCos(double angle)
{
    // std::cos and std::sin give NaN for an infinite or NaN angle; the fallback then acts as if
    // the angle were 0.
    const double value = std::cos(angle);
    return std::isnan(value) ? 1.0 : value;
}

double GuardedSin(double angle)
{
    const double value = std::sin(angle);
    return std::isnan(value) ? 0.0 : value;
}

void SetIdentity(double (&m)[3][3])
{
    // All-zero bytes are 0.0 for IEEE doubles, so this clears the whole matrix before the diagonal
    // is set.
    std::memset(m, 0, sizeof(m));
    m[0][0] = m[1][1] = m[2][2] = 1.0;
}
}  // namespace

CDirectionCosines::CDirectionCosines(int code)
{
    // All three enum values are handled, so both routine pointers are always set.
    switch (MethodOf(code)) {
    case EMethod::Rotation:
        m_computeRoutine = &CDirectionCosines::ComputeDirectionCosinesRotation;
        m_setRoutine = &CDirectionCosines::SetDirectionRotation;
        break;
    case EMethod::Vector:
        m_computeRoutine = &CDirectionCosines::ComputeDirectionCosinesVector;
        m_setRoutine = &CDirectionCosines::SetDirectionVector;
        break;
    case EMethod::RotationFallback:
        m_computeRoutine = &CDirectionCosines::ComputeDirectionCosinesRotationFallback;
        m_setRoutine = &CDirectionCosines::SetDirectionRotationFallback;
        break;
    }
}

void CDirectionCosines::SetDirectionRotation(double theta, double phi)
{
    // The previous frame is reset to the identity so that Rotate builds the absolute M(theta, phi)
    // instead of turning the old direction.
    SetIdentity(m_previousFrame);
    const double c = std::cos(theta), s = std::sin(theta);
    const double cp = std::cos(phi), sp = std::sin(phi);
    // If either angle gives NaN, the frame becomes the identity, whose third column yields the
    // cosines (0, 0, -1): straight into the specimen, as for theta = 0.
    if (std::isnan(c) || std::isnan(s) || std::isnan(cp) || std::isnan(sp))
        SetIdentity(m_frame);
    else
        Rotate(c, s, cp, sp);
    // The next turn rotates from this frame.
    std::memcpy(m_previousFrame, m_frame, sizeof(m_frame));
}

void CDirectionCosines::SetDirectionRotationFallback(double theta, double phi)
{
    SetIdentity(m_previousFrame);
    // NaN cosines count as 1 and NaN sines as 0, so a NaN theta acts as theta = 0 instead of
    // resetting the frame.
    Rotate(GuardedCos(theta), GuardedSin(theta), GuardedCos(phi), GuardedSin(phi));
    std::memcpy(m_previousFrame, m_frame, sizeof(m_frame));
}

void CDirectionCosines::ComputeDirectionCosinesRotationFallback(double& cx, double& cy, double& cz, double theta,
                                                                double phi)
{
    // There is no reset here, so the turn is relative to the previous frame. The z cosine is
    // negated because at the identity the frame's third axis is the direction into the specimen, z
    // = -1 in the specimen frame.
    Rotate(GuardedCos(theta), GuardedSin(theta), GuardedCos(phi), GuardedSin(phi));
    cx = m_frame[0][2];
    cy = m_frame[1][2];
    cz = -m_frame[2][2];
    std::memcpy(m_previousFrame, m_frame, sizeof(m_frame));
}

void CDirectionCosines::SetDirectionVector(double theta, double phi)
{
    // The absolute direction is stored as the vector itself; this method keeps no frame.
    const double s = GuardedSin(theta);
    m_direction[0] = s * GuardedCos(phi);
    m_direction[1] = s * GuardedSin(phi);
    m_direction[2] = -GuardedCos(theta);
}

void CDirectionCosines::ComputeDirectionCosinesVector(double& cx, double& cy, double& cz, double theta, double phi)
{
    // (a, b, c) is the turn expressed about the current direction. q is the length of the current
    // direction's projection on the xy plane.
    const double s = GuardedSin(theta);
    const double a = s * GuardedCos(phi);
    const double b = s * GuardedSin(phi);
    const double c = GuardedCos(theta);
    const double u = m_direction[0], v = m_direction[1], w = m_direction[2];
    const double q2 = u * u + v * v;
    const double q = std::sqrt(q2);
    if (q2 > 0.0 && q != 0.0) {
        m_direction[0] = u * c + (v * b - u * w * a) / q;
        m_direction[1] = v * c - (v * w * a + u * b) / q;
        m_direction[2] = w * c + q * a;
    } else {
        m_direction[0] = a;
        m_direction[1] = b;
        m_direction[2] = w * c;
    }
    // The vector is written out as it stands, without the sign flip of the rotation methods.
    cx = m_direction[0];
    cy = m_direction[1];
    cz = m_direction[2];
}
