#pragma once

#include <cstdint>

class CRandomNumbers;
struct SOptionSimulation;

// Entry point of an electron on the specimen surface: the run point's beam
// position spread by a Gaussian spot whose standard deviation is the beam
// diameter / 3.3, in the surface plane z = 0.
class CInitialPosition
{
public:
    explicit CInitialPosition(const SOptionSimulation& simulation);

    // Draws two Gaussian deviates (x first) and writes the entry point (nm).
    // The incident direction does not move the point. Returns 0.
    int ComputeInitialPosition(CRandomNumbers& random, const SOptionSimulation& simulation, double cosineX,
                               double cosineY, double cosineZ, double& x, double& y, double& z)
    {
        return (this->*m_sampleRoutine)(random, simulation, x, y, z);
    }

    int SampleGaussianBeam(CRandomNumbers& random, const SOptionSimulation& simulation, double& x, double& y,
                           double& z);

    double Spread() const { return m_spread; }

private:
    using SampleRoutine = int (CInitialPosition::*)(CRandomNumbers&, const SOptionSimulation&, double&, double&,
                                                    double&);

    SampleRoutine m_sampleRoutine;
    double m_spread;  // nm
};
