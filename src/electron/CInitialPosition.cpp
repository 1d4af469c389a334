#include "electron/CInitialPosition.h"

#include "electron/CRandomNumbers.h"
#include "options/SOptionSimulation.h"

CInitialPosition::CInitialPosition(const SOptionSimulation& simulation)
    : m_sampleRoutine(&CInitialPosition::SampleGaussianBeam), m_spread(simulation.BeamDiameter * 0.30303030303030304)
{
}

int CInitialPosition::SampleGaussianBeam(CRandomNumbers& random, const SOptionSimulation& simulation, double& x,
                                         double& y, double& z)
{
    const double a = random.GetGaussianRandomNumber() * m_spread;
    const double b = random.GetGaussianRandomNumber() * m_spread;
    x = a + simulation.PosXInit;
    y = b + simulation.PosYInit;
    z = 0.0;
    return 0;
}
