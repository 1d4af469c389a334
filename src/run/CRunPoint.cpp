/*
 * Builds one run point's physics from the options of its CRunPointResults and walks electrons
 * through it one at a time. Every model reads configuration 0 of those options, which carry the
 * run point's own energy, beam position and seed. Members initialize in declaration order:
 * m_options is set before the models that read it, and m_crossSection, m_energyLoss,
 * m_meanFreePath and m_random before m_context, which is built from them.
 */
#include "run/CRunPoint.h"

#include "run/CRunPointResults.h"

#include <new>

CRunPoint::CRunPoint(CRunPointResults& results, const std::string& tabulatedFolder)
    : m_results(results),
      m_options(results.Options()),
      m_random(m_options.m_physicsModel[0].Idum, m_options.m_physicsModel[0].TypeRandomGenerator),
      m_crossSection(m_options.m_physicsModel[0].TypeTotalCrossSection,
                     m_options.m_physicsModel[0].TypePartialCrossSection, tabulatedFolder),
      m_energyLoss(m_options.m_specimen[0]),
      m_meanFreePath(m_options.m_specimen[0]),
      m_mac(m_options.m_physicsModel[0].TypeMAC, tabulatedFolder),
      m_xrayGeneration(m_options.m_advanced[0], m_options.m_simulation[0], m_options.m_physicsModel[0],
                       m_options.m_specimen[0]),
      m_context{m_options.m_simulation[0],
                m_options.m_specimen[0],
                m_options.m_physicsModel[0],
                m_options.m_electricField[0],
                m_crossSection,
                m_energyLoss,
                m_meanFreePath,
                m_random},
      m_walk(m_options.m_specimen[0], m_options.m_electricField[0])
{
    // The boolean result is dropped here; callers learn of a failed allocation through
    // IsAllocated.
    AllocateTrajectory(m_trajectory, m_options.m_simulation[0], m_options.m_specimen[0], m_options.m_advanced[0]);
}

bool CRunPoint::AllocateTrajectory(STrajectory& trajectory, const SOptionSimulation& simulation,
                                   const SOptionSpecimen& specimen, const SOptionAdvanced& advanced)
{
    try {
        // X-ray arrays from an earlier allocation are released first, so a trajectory whose
        // options no longer compute X-rays keeps none. On bad_alloc both kinds are released, so
        // nothing is left half allocated.
        trajectory.ReleaseXRayArrays();
        trajectory.AllocatePoints();
        if (simulation.XRayCompute)
            trajectory.AllocateXRayArrays(simulation, specimen, advanced);
        return true;
    } catch (const std::bad_alloc&) {
        trajectory.ReleasePoints();
        trajectory.ReleaseXRayArrays();
        return false;
    }
}

void CRunPoint::RunElectron()
{
    m_walk.Simulate(m_context, m_trajectory);
    // The order matters: the X-rays come from the finished trajectory and go straight into the run
    // point's X-ray entry, and only then is the trajectory handed to every listed handle and
    // counted.
    if (m_options.m_simulation[0].XRayCompute)
        m_xrayGeneration.GenerateXRays(m_trajectory, m_options.m_specimen[0], m_mac, m_results.XRayResult());
    m_results.AddElectron(m_trajectory);
}

std::vector<std::string> CRunPoint::TakeWarnings() { return m_results.TakeWarnings(m_mac.Warnings()); }

bool CRunPoint::TableMissed() const
{
    // Without X-rays the X-ray record's coefficients are laid out but feed
    // no result of the run point, and are not warned of.
    return m_crossSection.TableMissed()
           || (m_options.m_simulation[0].XRayCompute && (m_mac.TableMissed() || m_results.TableMissed()));
}
