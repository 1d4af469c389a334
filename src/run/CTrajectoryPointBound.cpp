#include "run/CTrajectoryPointBound.h"

#include "data/MaxPoints.h"
#include "electron/CElectronCrossSection.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "options/OptionFileLimits.h"
#include "options/RunComposition.h"
#include "options/SOption.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
constexpr double NodesPerDecade = 64.0;
// The integral starts here when the minimum energy is lower: below it an
// electron that still loses energy loses it in fewer than a thousandth of a
// collision.
constexpr double LowestEnergy_eV = 1e-3;
// No series reaches it (250,000 keV is the most a spectrum lays out).
constexpr double HighestEnergy_eV = 1e12;

// The run's elastic cross sections and energy loss for the first region of
// a specimen, as the walk reads them.
class CWalkPhysics
{
public:
    CWalkPhysics(const SOptionSpecimen& specimen, const SOptionPhysicsModel& physics, const std::string& folder)
        : m_crossSection(physics.TypeTotalCrossSection, physics.TypePartialCrossSection, folder),
          m_energyLoss(specimen),
          m_meanFreePath(specimen),
          m_mott(CElectronCrossSection::IsMott(physics.TypeTotalCrossSection))
    {
        if (specimen.Region.empty())
            return;
        const SRegion& region = specimen.Region[0];
        const int count = std::clamp<int>(region.NbElement, 0, static_cast<int>(region.Element.size()));
        for (int k = 0; k < count; ++k)
            m_z.push_back(region.Element[static_cast<std::size_t>(k)].Z);
        m_sigma.assign(1, std::vector<double>(m_z.size(), 0.0));
    }

    // False when a Mott table of an element cannot be read from the folder:
    // the run may find another one.
    bool TablesRead()
    {
        for (const int z : m_z)
            if (m_mott && IsTabulated(z) && m_crossSection.LoadTotalCrossSectionFile(z) != 0)
                return false;
        return !m_z.empty();
    }

    // Collisions per unit of ln E at energy E: E / (|dE/ds| lambda);
    // infinite where the walk loses no energy or meets no collision.
    double CollisionDensity(double energy_eV)
    {
        for (std::size_t k = 0; k < m_z.size(); ++k)
            m_sigma[0][k] = Sigma(energy_eV, m_z[k]);
        const double lambda = m_meanFreePath.ComputeMeanFreePath(m_sigma, 0);
        const double loss = -m_energyLoss.ComputeEnergyLoss(energy_eV, 0);
        const double density = energy_eV / (loss * lambda);
        return loss > 0.0 && lambda > 0.0 && density >= 0.0 ? density : Infinite;
    }

private:
    static bool IsTabulated(int z) { return z >= 1 && z <= CElectronCrossSection::kNbTabulatedElement; }

    // The total cross section the walk takes: an element without a Mott
    // table has the relativistic screened Rutherford one.
    double Sigma(double energy_eV, int z)
    {
        if (m_mott && !IsTabulated(z))
            return m_crossSection.ComputeTotalRutherfordRelativistic(energy_eV, z);
        return m_crossSection.ComputeTotalCrossSection(energy_eV, z);
    }

    CElectronCrossSection m_crossSection;
    CEnergyLoss m_energyLoss;
    CMeanFreePath m_meanFreePath;
    bool m_mott;
    std::vector<int> m_z;
    std::vector<std::vector<double>> m_sigma;
};

// The integral of the density over ln E from a to b, Simpson's rule on four
// intervals; infinite when the density is infinite anywhere.
double Integral(CWalkPhysics& physics, double a_eV, double b_eV)
{
    const double h = (std::log(b_eV) - std::log(a_eV)) / 4.0;
    const double weights[5] = {1.0, 4.0, 2.0, 4.0, 1.0};
    double sum = 0.0;
    for (int k = 0; k < 5; ++k)
        sum += weights[k] * physics.CollisionDensity(a_eV * std::exp(k * h));
    return sum * h / 3.0;
}

template <typename T>
bool Has(const std::vector<T>& list, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

// Whether configuration i has every record the bound reads and no electric
// field.
bool WithoutField(const SOption& o, int i)
{
    return Has(o.m_simulation, i) && Has(o.m_specimen, i) && Has(o.m_physicsModel, i) && Has(o.m_electricField, i)
           && !o.m_electricField[static_cast<std::size_t>(i)].ComputeElectricField.m_value;
}

}  // namespace

CTrajectoryPointBound::CTrajectoryPointBound(const SOption& options, int i)
{
    m_capped = true;
    if (!WithoutField(options, i))
        return;
    const auto c = static_cast<std::size_t>(i);
    const SOptionPhysicsModel& model = options.m_physicsModel[c];
    const double minimum_eV = model.MinimumElectronEnergy;
    if (std::isnan(minimum_eV))
        return;  // the walk never stops for its energy
    const std::string folder =
        Has(options.m_applicationData, i) ? options.m_applicationData[c].m_tabulatedFolder : "";
    CWalkPhysics physics(RunSpecimen(options.m_specimen[c]), model, folder);
    if (!physics.TablesRead())
        return;
    m_capped = false;
    m_lowest_eV = std::max(minimum_eV, LowestEnergy_eV);
    const double highest_eV = std::min(HighestSeriesEnergy_eV(options.m_simulation[c]), HighestEnergy_eV);
    if (!(highest_eV > m_lowest_eV))
        return;
    // The top node lies just above the highest energy, so that every energy
    // of the series finds one at or above it.
    const double top_eV = highest_eV * (1.0 + 1e-9);
    const double nodes = std::ceil(NodesPerDecade * std::log10(top_eV / m_lowest_eV));
    const double ratio = std::pow(top_eV / m_lowest_eV, 1.0 / nodes);
    double energy_eV = m_lowest_eV;
    double collisions = 0.0;
    for (int n = 1; n <= static_cast<int>(nodes); ++n) {
        const double next_eV = n == static_cast<int>(nodes) ? top_eV : m_lowest_eV * std::pow(ratio, n);
        collisions += Integral(physics, energy_eV, next_eV);
        energy_eV = next_eV;
        m_energy_eV.push_back(energy_eV);
        m_collisions.push_back(collisions);
    }
}

double CTrajectoryPointBound::Collisions(double incidentEnergy_eV) const
{
    if (m_capped || std::isnan(incidentEnergy_eV))
        return Infinite;
    if (incidentEnergy_eV <= m_lowest_eV)
        return 0.0;
    const auto node = std::lower_bound(m_energy_eV.begin(), m_energy_eV.end(), incidentEnergy_eV);
    if (node == m_energy_eV.end())
        return Infinite;
    return m_collisions[static_cast<std::size_t>(node - m_energy_eV.begin())];
}

double CTrajectoryPointBound::Points(double incidentEnergy_eV, double count) const
{
    const double n = Collisions(incidentEnergy_eV);
    const double points = n + 4.0 * std::sqrt(n / std::max(count, 1.0)) + 8.0;
    return points < MaxPoints ? points : static_cast<double>(MaxPoints);
}
