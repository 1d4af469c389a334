#include "electron/STrajectory.h"

#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"

#include <algorithm>
#include <new>

namespace {

bool ShellPresent(double edge_eV, double incidentEnergy_eV) { return edge_eV != 0.0 && edge_eV < incidentEnergy_eV; }

// Calls f on the generated array and every line array of a shell.
template <typename F>
void ForEachArray(STrajectory& trajectory, const SXRayShellArrays& arrays, F f)
{
    f(trajectory.*arrays.generated);
    for (auto emitted : arrays.emitted) {
        if (emitted != nullptr) {
            f(trajectory.*emitted);
        }
    }
}

}  // namespace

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
            // The edge that decides each shell: K, L3, M5.
            const std::array<const std::array<double, ElementCount>*, 3> edges = {&EdgeEnergyK, &EdgeEnergyL3,
                                                                                  &EdgeEnergyM5};
            for (std::size_t shell = 0; shell < XRayShellArrays.size(); ++shell) {
                const SXRayShellArrays& arrays = XRayShellArrays[shell];
                (this->*arrays.present).resize(regions);
                ForEachArray(*this, arrays, [&](SXRayShellArrays::PerElement& array) { array.resize(regions); });
                for (std::size_t r = 0; r < filled; ++r) {
                    const std::vector<SElement>& elements = specimen.Region[r].Element;
                    (this->*arrays.present)[r].assign(elements.size(), 0);
                    ForEachArray(*this, arrays,
                                 [&](SXRayShellArrays::PerElement& array) { array[r].resize(elements.size()); });
                    for (std::size_t e = 0; e < elements.size(); ++e) {
                        const int Z = elements[e].Z;
                        // An unknown element has no shell.
                        if (Z >= 1 && Z <= ElementCount
                            && ShellPresent((*edges[shell])[Z - 1], simulation.IncidentEnergy)) {
                            (this->*arrays.present)[r][e] = 1;
                            ForEachArray(*this, arrays, [&](SXRayShellArrays::PerElement& array) {
                                array[r][e].assign(MaxPoints, 0.0);
                            });
                        }
                    }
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
    for (const SXRayShellArrays& arrays : XRayShellArrays) {
        this->*arrays.present = {};
        ForEachArray(*this, arrays, [](SXRayShellArrays::PerElement& array) { array = {}; });
    }
    m_bremsstrahlungOn = false;
    m_characteristicOn = false;
    m_nbWindow = 0;
}
