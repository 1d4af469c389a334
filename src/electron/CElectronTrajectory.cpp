#include "electron/CElectronTrajectory.h"

#include "data/MaxPoints.h"
#include "electron/CDirectionCosines.h"
#include "electron/CElectricField.h"
#include "electron/CElectronCrossSection.h"
#include "electron/CEnergyLoss.h"
#include "electron/CInitialPosition.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// x, y, z, theta, phi, free path, step, energy, total stopping power.
constexpr int kNbPointStatistics = 9;

int RegionCount(const SOptionSpecimen& specimen)
{
    return std::clamp<int>(specimen.NbRegion, 0, static_cast<int>(specimen.Region.size()));
}

int ElementCount(const SRegion& region)
{
    return std::clamp<int>(region.NbElement, 0, static_cast<int>(region.Element.size()));
}

void Accumulate(STrajectory::SPointStatistic& stat, double value)
{
    stat.m_mean += value;
    stat.m_maximum = value > stat.m_maximum ? value : stat.m_maximum;
    stat.m_minimum = value < stat.m_minimum ? value : stat.m_minimum;
    stat.m_variance += value * value;
}

void Reset(STrajectory::SPointStatistic& stat)
{
    stat.m_mean = 0.0;
    stat.m_maximum = 0.0;
    stat.m_minimum = std::numeric_limits<double>::infinity();
    stat.m_variance = 0.0;
}

// Sums to mean and variance with the given divisors.
void Finish(STrajectory::SPointStatistic& stat, double meanDivisor, double varianceDivisor)
{
    stat.m_mean /= meanDivisor;
    stat.m_variance = stat.m_variance / varianceDivisor - stat.m_mean * stat.m_mean;
}
} // namespace

CElectronTrajectory::CElectronTrajectory(const SOptionSpecimen& specimen,
                                         const SOptionElectricField& field)
    : m_simulate(field.ComputeElectricField.m_value ? &CElectronTrajectory::SimulateWithField
                                                    : &CElectronTrajectory::SimulateWithoutField),
      m_checkRegion(&CElectronTrajectory::CheckRegion),
      m_nbRegion(RegionCount(specimen))
{
    for (int r = 0; r < m_nbRegion; ++r)
        m_totalCrossSections.emplace_back(static_cast<std::size_t>(ElementCount(specimen.Region[r])), 0.0);
}

void CElectronTrajectory::SimulateWithoutField(
    const OptionsGeneral&, const SOptionSimulation& simulation, STrajectory& trajectory,
    CRandomNumbers& random, CElectronCrossSection& crossSection, CEnergyLoss& energyLoss,
    CMeanFreePath& meanFreePath, const SOptionSpecimen& specimen, const SOptionPhysicsModel& physics,
    const SOptionElectricField& field)
{
    Walk<false>(simulation, trajectory, random, crossSection, energyLoss, meanFreePath, specimen,
                physics, field);
}

void CElectronTrajectory::SimulateWithField(
    const OptionsGeneral&, const SOptionSimulation& simulation, STrajectory& trajectory,
    CRandomNumbers& random, CElectronCrossSection& crossSection, CEnergyLoss& energyLoss,
    CMeanFreePath& meanFreePath, const SOptionSpecimen& specimen, const SOptionPhysicsModel& physics,
    const SOptionElectricField& field)
{
    Walk<true>(simulation, trajectory, random, crossSection, energyLoss, meanFreePath, specimen,
               physics, field);
}

template <bool kWithField>
void CElectronTrajectory::Walk(const SOptionSimulation& simulation, STrajectory& t,
                               CRandomNumbers& random, CElectronCrossSection& crossSection,
                               CEnergyLoss& energyLoss, CMeanFreePath& meanFreePath,
                               const SOptionSpecimen& specimen, const SOptionPhysicsModel& physics,
                               const SOptionElectricField& field)
{
    if (!t.m_allocated || t.m_x.size() < static_cast<std::size_t>(MaxPoints))
        throw std::logic_error("The trajectory arrays are not allocated.");

    // Set-up: direction, entry spot, statistics; with the field, the field.
    CDirectionCosines direction(physics.TypeDirectionCosines);
    CInitialPosition initialPosition(simulation);
    ResetStatistics(t);
    random.ResetStatistics();
    std::optional<CElectricField> electricField;
    if constexpr (kWithField)
        electricField.emplace(physics, field);

    // The composition of the first region serves the whole specimen.
    static const std::vector<SElement> kNoElement;
    const std::vector<SElement>& elements = m_nbRegion > 0 ? specimen.Region[0].Element : kNoElement;
    const int nbElement = m_nbRegion > 0 ? static_cast<int>(m_totalCrossSections[0].size()) : 0;
    double* const sigma = nbElement > 0 ? m_totalCrossSections[0].data() : nullptr;

    // Point 0: the entry point, moving along the beam direction.
    t.m_virtualCollision[0] = 1;
    direction.SetDirection(simulation.BeamTheta, simulation.BeamPhi);
    t.m_region[0] = 1;
    t.m_theta[0] = simulation.BeamTheta;
    t.m_phi[0] = simulation.BeamPhi;
    direction.ComputeDirectionCosines(t.m_cosineX[0], t.m_cosineY[0], t.m_cosineZ[0], 0.0, 0.0);
    initialPosition.ComputeInitialPosition(random, simulation, t.m_cosineX[0], t.m_cosineY[0],
                                           t.m_cosineZ[0], t.m_x[0], t.m_y[0], t.m_z[0]);
    t.m_freePath[0] = 0.0;
    t.m_step[0] = 0.0;
    t.m_energy[0] = simulation.IncidentEnergy;
    t.m_dEdSBethe[0] = 0.0;
    t.m_dEdSTotal[0] = 0.0;
    t.m_dEdSElectric[0] = 0.0;
    t.m_lastPoint = 0;

    // Points 1, 2, ...: point 1 is the first flight along the beam, every
    // later point an elastic collision at the end of the previous step.
    for (int i = 1;; ++i) {
        t.m_region[i] = 1;
        t.m_virtualCollision[i] = 0;
        const double energy = t.m_energy[i - 1];

        // Total cross sections of the elements at the energy of the step start.
        double sum = 0.0;
        for (int k = 0; k < nbElement; ++k) {
            sigma[k] = crossSection.ComputeTotalCrossSection(energy, elements[k].Z);
            sum += sigma[k] * elements[k].AtomicFraction;
        }

        // The draws of a collision in their order: partner, polar angle,
        // azimuth, then the step (the first flight draws only the step).
        int partner = -1;
        double angleDraw = 0.0;
        double azimuthDraw = 0.0;
        if (i > 1) {
            // Collision partner: the first element whose share of the
            // running sum reaches R; the last when none before it does.
            if (sum == 0.0)
                sum = 1.0;
            const double partnerDraw = random.GetRandomNumber();
            partner = nbElement - 1;
            double running = 0.0;
            for (int k = 0; k < nbElement - 1; ++k) {
                running += sigma[k] * elements[k].AtomicFraction;
                if (running / sum >= partnerDraw) {
                    partner = k;
                    break;
                }
            }
            angleDraw = random.GetRandomNumber();
            azimuthDraw = random.GetRandomNumber();
        }
        double stepDraw = random.GetRandomNumber();
        if (!(stepDraw > 0.0))
            stepDraw += 1e-10;

        // Step length from the mean free path and the energy at its end from
        // the continuous loss at the energy of the step start. (Computed
        // before the direction: the next collision needs only the energy.)
        t.m_freePath[i] = meanFreePath.ComputeMeanFreePath(m_totalCrossSections, 0);
        const double step = -t.m_freePath[i] * std::log(stepDraw);
        t.m_step[i] = step;
        t.m_dEdSBethe[i] = energyLoss.ComputeEnergyLoss(energy, 0);
        t.m_energy[i] = energy + t.m_dEdSBethe[i] * step;

        // Scattering angles, the new direction and the flight along it.
        const double theta =
            partner >= 0 ? crossSection.ComputePolarAngle(energy, elements[partner].Z, angleDraw) : 0.0;
        const double phi = i > 1 ? kTwoPi * azimuthDraw : 0.0;
        t.m_theta[i] = theta;
        t.m_phi[i] = phi;
        direction.ComputeDirectionCosines(t.m_cosineX[i], t.m_cosineY[i], t.m_cosineZ[i], theta, phi);
        t.m_x[i] = t.m_x[i - 1] + t.m_cosineX[i] * step;
        t.m_y[i] = t.m_y[i - 1] + t.m_cosineY[i] * step;
        t.m_z[i] = t.m_z[i - 1] + t.m_cosineZ[i] * step;

        // End of the step.
        t.m_region[i] = 1;
        t.m_lastPoint = i;
        t.m_dEdSElectric[i] = 0.0;
        if constexpr (kWithField) {
            // The field bends the step; the next collision turns the bent
            // direction of flight.
            if (electricField->CorrectTrajectory(t)) {
                const double cx = t.m_cosineX[i], cy = t.m_cosineY[i], cz = t.m_cosineZ[i];
                direction.SetDirection(std::atan2(std::sqrt(cx * cx + cy * cy), -cz), std::atan2(cy, cx));
            }
        }
        t.m_dEdSTotal[i] = t.m_step[i] != 0.0 ? (t.m_energy[i] - energy) / t.m_step[i] : 0.0;
        if (ContinueWalk(i, t, specimen, physics))
            break;
    }

    ComputeStatistics(t);
    random.GetStatistics(t.m_nbRandom, t.m_randomMean, t.m_randomMax, t.m_randomMin,
                         t.m_randomVariance);
}

bool CElectronTrajectory::ContinueWalk(int i, STrajectory& t, const SOptionSpecimen& specimen,
                                       const SOptionPhysicsModel& physics)
{
    if (i + 1 >= MaxPoints)
        return true;
    // An energy below 0 ends the walk whatever the minimum energy says.
    if (t.m_energy[i] < physics.MinimumElectronEnergy || t.m_energy[i] < 0.0)
        return true;
    if (m_checkRegion == &CElectronTrajectory::CheckRegion)
        return CheckRegion(i, t, specimen);
    return (this->*m_checkRegion)(i, t, specimen);
}

bool CElectronTrajectory::CheckRegion(int i, STrajectory& t, const SOptionSpecimen& specimen)
{
    if (t.m_z[i] > specimen.hZMaxSpecimen) {
        t.m_region[i] = 0;
        t.m_virtualCollision[i] = 1;
        MoveToSurface(i, t);
        return true;
    }
    return t.m_z[i] < specimen.hZMinSpecimen;
}

void CElectronTrajectory::MoveToSurface(int i, STrajectory& t)
{
    const double dz = t.m_z[i] - t.m_z[i - 1];
    if (dz == 0.0)
        return;
    const double ax = -(t.m_x[i] - t.m_x[i - 1]) * t.m_z[i - 1] / dz;
    const double ay = -(t.m_y[i] - t.m_y[i - 1]) * t.m_z[i - 1] / dz;
    const double d = ax * ax + ay * ay + t.m_z[i - 1] * t.m_z[i - 1];
    if (d > 0.0) {
        t.m_step[i] = std::sqrt(d);
        t.m_energy[i] = t.m_energy[i - 1] + t.m_dEdSTotal[i] * t.m_step[i];
    }
    t.m_x[i] = t.m_x[i - 1] + ax;
    t.m_y[i] = t.m_y[i - 1] + ay;
    t.m_z[i] = 0.0;
}

void CElectronTrajectory::ResetStatistics(STrajectory& t)
{
    t.m_lastPoint = 0;
    t.m_nbScattering = 0;
    for (STrajectory::SPointStatistic* stat :
         {&t.m_statX, &t.m_statY, &t.m_statZ, &t.m_statCosineX, &t.m_statCosineY, &t.m_statCosineZ,
          &t.m_statTheta, &t.m_statPhi, &t.m_statFreePath, &t.m_statStep, &t.m_statEnergy,
          &t.m_statdEdS})
        Reset(*stat);
    t.m_nbRandom = 0;
    t.m_randomMean = 0.0;
    t.m_randomMax = 0.0;
    t.m_randomMin = std::numeric_limits<double>::infinity();
    t.m_randomVariance = 0.0;
    t.m_nbSubStep = 0;
    t.m_subStepMean = 0.0;
    t.m_subStepMax = 0;
    t.m_subStepMin = 2000000000;
    t.m_subStepVariance = 0.0;
}

void CElectronTrajectory::ComputeStatistics(STrajectory& t)
{
    if (t.m_lastPoint + 1 > MaxPoints)
        t.m_lastPoint = MaxPoints - 1;
    const int last = t.m_lastPoint;
    const std::uint8_t* const isVirtual = t.m_virtualCollision.data();
    STrajectory::SPointStatistic* const targets[kNbPointStatistics] = {
        &t.m_statX,    &t.m_statY,    &t.m_statZ,      &t.m_statTheta, &t.m_statPhi,
        &t.m_statFreePath, &t.m_statStep, &t.m_statEnergy, &t.m_statdEdS};
    const double* const values[kNbPointStatistics] = {
        t.m_x.data(),    t.m_y.data(),    t.m_z.data(),      t.m_theta.data(), t.m_phi.data(),
        t.m_freePath.data(), t.m_step.data(), t.m_energy.data(), t.m_dEdSTotal.data()};
    int scattering = t.m_nbScattering;
    for (int i = 0; i <= last; ++i)
        scattering += isVirtual[i] == 0;
#if defined(__SSE2__)
    // Two quantities per register, three pairs per pass over the points, so
    // that the accumulators stay in registers. Each lane adds its values in
    // point order and maxpd/minpd keep a bound as "v > bound ? v : bound"
    // does, so the results equal those of the plain loop below.
    auto pass = [&](std::initializer_list<int> pairs) {
        __m128d sum[3], maximum[3], minimum[3], squares[3];
        const double* lo[3];
        const double* hi[3];
        int n = 0;
        for (int q : pairs) {
            const STrajectory::SPointStatistic &a = *targets[q], &b = *targets[q + 1];
            sum[n] = _mm_set_pd(b.m_mean, a.m_mean);
            maximum[n] = _mm_set_pd(b.m_maximum, a.m_maximum);
            minimum[n] = _mm_set_pd(b.m_minimum, a.m_minimum);
            squares[n] = _mm_set_pd(b.m_variance, a.m_variance);
            lo[n] = values[q];
            hi[n] = values[q + 1];
            ++n;
        }
        for (int i = 0; i <= last; ++i) {
            if (isVirtual[i] != 0)
                continue;
            for (int k = 0; k < n; ++k) {
                const __m128d v = _mm_set_pd(hi[k][i], lo[k][i]);
                sum[k] = _mm_add_pd(sum[k], v);
                maximum[k] = _mm_max_pd(v, maximum[k]);
                minimum[k] = _mm_min_pd(v, minimum[k]);
                squares[k] = _mm_add_pd(squares[k], _mm_mul_pd(v, v));
            }
        }
        n = 0;
        for (int q : pairs) {
            STrajectory::SPointStatistic &a = *targets[q], &b = *targets[q + 1];
            _mm_storel_pd(&a.m_mean, sum[n]);
            _mm_storeh_pd(&b.m_mean, sum[n]);
            _mm_storel_pd(&a.m_maximum, maximum[n]);
            _mm_storeh_pd(&b.m_maximum, maximum[n]);
            _mm_storel_pd(&a.m_minimum, minimum[n]);
            _mm_storeh_pd(&b.m_minimum, minimum[n]);
            _mm_storel_pd(&a.m_variance, squares[n]);
            _mm_storeh_pd(&b.m_variance, squares[n]);
            ++n;
        }
    };
    pass({0, 2, 4});
    pass({6});
    STrajectory::SPointStatistic last8 = *targets[8];
    for (int i = 0; i <= last; ++i)
        if (isVirtual[i] == 0)
            Accumulate(last8, values[8][i]);
    *targets[8] = last8;
#else
    for (int i = 0; i <= last; ++i) {
        if (isVirtual[i] != 0)
            continue;
        for (int q = 0; q < kNbPointStatistics; ++q)
            Accumulate(*targets[q], values[q][i]);
    }
#endif
    t.m_nbScattering = scattering;
    const double m = t.m_nbScattering;
    if (t.m_nbScattering > 2) {
        for (STrajectory::SPointStatistic* stat : {&t.m_statX, &t.m_statY, &t.m_statZ})
            Finish(*stat, m, m - 1);
        for (STrajectory::SPointStatistic* stat : {&t.m_statTheta, &t.m_statPhi, &t.m_statFreePath,
                                                   &t.m_statStep, &t.m_statEnergy, &t.m_statdEdS})
            Finish(*stat, m - 1, m - 2);
        t.m_subStepMean /= m - 1;
        t.m_subStepVariance = t.m_subStepVariance / (m - 2) - t.m_subStepMean * t.m_subStepMean;
    } else if (t.m_nbScattering > 0) {
        // One or two scattering points: the plain mean position (and the
        // plain variance); the lowest point is the minimum of z.
        for (STrajectory::SPointStatistic* stat : {&t.m_statX, &t.m_statY, &t.m_statZ})
            Finish(*stat, m, m);
    } else {
        // No scattering point (the first flight already left the specimen):
        // the position statistics are those of the entry point.
        const double entry[3] = {t.m_x[0], t.m_y[0], t.m_z[0]};
        STrajectory::SPointStatistic* stats[3] = {&t.m_statX, &t.m_statY, &t.m_statZ};
        for (int k = 0; k < 3; ++k)
            *stats[k] = STrajectory::SPointStatistic{entry[k], entry[k], entry[k], 0.0};
    }
}
