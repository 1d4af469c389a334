#include "electron/STrajectory.h"

#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace {

using PerElement = std::vector<std::vector<std::vector<double>>>;

bool ShellPresent(double edge_eV, double incidentEnergy_eV)
{
    return edge_eV != 0.0 && edge_eV < incidentEnergy_eV;
}

} // namespace

void STrajectory::AllocateXRayArrays(const SOptionSimulation& simulation, const SOptionSpecimen& specimen,
                                     const SOptionAdvanced& advanced)
{
    ReleaseXRayArrays();
    try {
        const std::size_t regions = specimen.Region.size();
        const std::size_t filled = std::min<std::size_t>(regions, XRayRegionsFilled);
        m_nbWindow = std::max(0, advanced.NbWindow.m_value);

        if (simulation.XRayComputeBackground) {
            m_bremsstrahlungGenerated.resize(regions);
            m_bremsstrahlungEmitted.resize(regions);
            for (std::size_t r = 0; r < filled; ++r) {
                const std::size_t size = static_cast<std::size_t>(MaxPoints) * static_cast<std::size_t>(m_nbWindow);
                m_bremsstrahlungGenerated[r].assign(size, 0.0);
                m_bremsstrahlungEmitted[r].assign(size, 0.0);
            }
            m_bremsstrahlungOn = true;
        }

        if (simulation.XRayComputeCharacteristic) {
            for (auto* flags : {&m_kShellPresent, &m_lShellPresent, &m_mShellPresent}) {
                flags->resize(regions);
            }
            for (PerElement* arrays : {&m_kGenerated, &m_ka1Emitted, &m_ka2Emitted, &m_kb1Emitted, &m_kb2Emitted,
                                       &m_lGenerated, &m_laEmitted, &m_lb1Emitted, &m_lb2Emitted, &m_lgEmitted,
                                       &m_mGenerated, &m_maEmitted}) {
                arrays->resize(regions);
            }
            for (std::size_t r = 0; r < filled; ++r) {
                const std::vector<SElement>& elements = specimen.Region[r].Element;
                const std::size_t count = elements.size();
                m_kShellPresent[r].assign(count, 0);
                m_lShellPresent[r].assign(count, 0);
                m_mShellPresent[r].assign(count, 0);
                for (PerElement* arrays : {&m_kGenerated, &m_ka1Emitted, &m_ka2Emitted, &m_kb1Emitted, &m_kb2Emitted,
                                           &m_lGenerated, &m_laEmitted, &m_lb1Emitted, &m_lb2Emitted, &m_lgEmitted,
                                           &m_mGenerated, &m_maEmitted}) {
                    (*arrays)[r].resize(count);
                }
                for (std::size_t e = 0; e < count; ++e) {
                    const int Z = elements[e].Z;
                    if (Z < 1 || Z > ElementCount) {
                        continue; // no shell of an unknown element
                    }
                    const auto shell = [&](double edge, std::vector<std::uint8_t>& flags,
                                           std::initializer_list<PerElement*> arrays) {
                        if (ShellPresent(edge, simulation.IncidentEnergy)) {
                            flags[e] = 1;
                            for (PerElement* array : arrays) {
                                (*array)[r][e].assign(MaxPoints, 0.0);
                            }
                        }
                    };
                    shell(EdgeEnergyK[Z - 1], m_kShellPresent[r],
                          {&m_kGenerated, &m_ka1Emitted, &m_ka2Emitted, &m_kb1Emitted, &m_kb2Emitted});
                    shell(EdgeEnergyL3[Z - 1], m_lShellPresent[r],
                          {&m_lGenerated, &m_laEmitted, &m_lb1Emitted, &m_lb2Emitted, &m_lgEmitted});
                    shell(EdgeEnergyM5[Z - 1], m_mShellPresent[r], {&m_mGenerated, &m_maEmitted});
                }
            }
            m_characteristicOn = true;
        }
    } catch (const std::bad_alloc&) {
        ReleaseXRayArrays();
        throw;
    }
}

void STrajectory::ReleaseXRayArrays()
{
    m_bremsstrahlungGenerated = {};
    m_bremsstrahlungEmitted = {};
    m_kShellPresent = {};
    m_lShellPresent = {};
    m_mShellPresent = {};
    for (PerElement* arrays : {&m_kGenerated, &m_ka1Emitted, &m_ka2Emitted, &m_kb1Emitted, &m_kb2Emitted,
                               &m_lGenerated, &m_laEmitted, &m_lb1Emitted, &m_lb2Emitted, &m_lgEmitted,
                               &m_mGenerated, &m_maEmitted}) {
        *arrays = {};
    }
    m_bremsstrahlungOn = false;
    m_characteristicOn = false;
    m_nbWindow = 0;
}
