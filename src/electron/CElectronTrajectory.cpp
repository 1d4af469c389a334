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
#include "electron/SWalkContext.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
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

// The quantities whose statistics a trajectory keeps, each with its column
// of point values: x, y, z, theta, phi, free path, step, energy, total
// stopping power.
struct SPointColumn {
    STrajectory::SPointStatistic* stat;
    const double* values;
};
using SPointColumns = std::array<SPointColumn, kNbPointStatistics>;

#if defined(__SSE2__)
// Two quantities per register, up to three pairs (first, first + 1) per pass
// over the points, so that the accumulators stay in registers. Each lane adds
// its values in point order and maxpd/minpd keep a bound as
// "v > bound ? v : bound" does, so the results equal those of Accumulate.
void AccumulatePairs(SPointColumns& columns, std::initializer_list<int> firsts, const std::uint8_t* isVirtual,
                     int last)
{
    __m128d sum[3], maximum[3], minimum[3], squares[3];
    const double* lo[3];
    const double* hi[3];
    int n = 0;
    for (int q : firsts) {
        const STrajectory::SPointStatistic &a = *columns[q].stat, &b = *columns[q + 1].stat;
        sum[n] = _mm_set_pd(b.m_mean, a.m_mean);
        maximum[n] = _mm_set_pd(b.m_maximum, a.m_maximum);
        minimum[n] = _mm_set_pd(b.m_minimum, a.m_minimum);
        squares[n] = _mm_set_pd(b.m_variance, a.m_variance);
        lo[n] = columns[q].values;
        hi[n] = columns[q + 1].values;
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
    for (int q : firsts) {
        STrajectory::SPointStatistic &a = *columns[q].stat, &b = *columns[q + 1].stat;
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
}
#endif

// Adds the values of every scattering point (not virtual) to the sums,
// squares and bounds of every quantity.
void AccumulateColumns(SPointColumns& columns, const std::uint8_t* isVirtual, int last)
{
#if defined(__SSE2__)
    AccumulatePairs(columns, {0, 2, 4}, isVirtual, last);
    AccumulatePairs(columns, {6}, isVirtual, last);
    STrajectory::SPointStatistic last8 = *columns[8].stat;
    for (int i = 0; i <= last; ++i)
        if (isVirtual[i] == 0)
            Accumulate(last8, columns[8].values[i]);
    *columns[8].stat = last8;
#else
    for (int i = 0; i <= last; ++i) {
        if (isVirtual[i] != 0)
            continue;
        for (SPointColumn& column : columns)
            Accumulate(*column.stat, column.values[i]);
    }
#endif
}
}  // namespace

CElectronTrajectory::CElectronTrajectory(const SOptionSpecimen& specimen, const SOptionElectricField& field)
    : m_simulate(field.ComputeElectricField.m_value ? &CElectronTrajectory::Walk<true>
                                                    : &CElectronTrajectory::Walk<false>),
      m_nbRegion(RegionCount(specimen))
{
    for (int r = 0; r < m_nbRegion; ++r)
        m_totalCrossSections.emplace_back(static_cast<std::size_t>(ElementCount(specimen.Region[r])), 0.0);
}

// The steps of the walk are inlined into it: they are one loop, cut into
// named pieces for reading.
#if defined(__GNUC__)
#define KORVALIS_WALK_STEP [[gnu::always_inline]] inline
#else
#define KORVALIS_WALK_STEP inline
#endif

struct CElectronTrajectory::SWalk {
    SWalk(const SWalkContext& context)
        : direction(context.physics.TypeDirectionCosines), initialPosition(context.simulation)
    {
    }

    CDirectionCosines direction;
    CInitialPosition initialPosition;
    std::optional<CElectricField> electricField;
    // The composition of the first region, which serves the whole specimen,
    // and its current total cross sections (nm2).
    const SElement* elements = nullptr;
    int nbElement = 0;
    double* sigma = nullptr;
};

// Points 0, 1, 2, ...: the entry point, then point 1 at the end of the first
// flight along the beam, every later point an elastic collision at the end of
// the previous step.
template <bool kWithField>
void CElectronTrajectory::Walk(const SWalkContext& shared, STrajectory& t)
{
    if (!t.m_allocated || t.m_x.size() < static_cast<std::size_t>(MaxPoints))
        throw std::logic_error("The trajectory arrays are not allocated.");
    // A copy of the references, which the compiler keeps at hand.
    const SWalkContext context = shared;
    SWalk walk(context);
    if constexpr (kWithField)
        walk.electricField.emplace(context.physics, context.field);
    Start(context, walk, t);
    for (int i = 1;; ++i) {
        const double energy = t.m_energy[i - 1];
        const double sum = UpdateCrossSections(context, walk, energy);
        const SCollision collision = i > 1 ? DrawCollision(context, walk, sum) : SCollision{};
        Fly(context, walk, t, i, energy, collision);
        if constexpr (kWithField)
            BendInField(walk, t, i);
        t.m_dEdSTotal[i] = t.m_step[i] != 0.0 ? (t.m_energy[i] - energy) / t.m_step[i] : 0.0;
        if (ContinueWalk(i, t, context.specimen, context.physics))
            break;
    }
    Stop(context, t);
}

// Statistics reset; point 0, the entry point, moving along the beam direction.
KORVALIS_WALK_STEP
void CElectronTrajectory::Start(const SWalkContext& context, SWalk& walk, STrajectory& t)
{
    const SOptionSimulation& simulation = context.simulation;
    ResetStatistics(t);
    context.random.ResetStatistics();
    if (m_nbRegion > 0) {
        walk.elements = context.specimen.Region[0].Element.data();
        walk.nbElement = static_cast<int>(m_totalCrossSections[0].size());
        walk.sigma = walk.nbElement > 0 ? m_totalCrossSections[0].data() : nullptr;
    }
    t.m_virtualCollision[0] = 1;
    walk.direction.SetDirection(simulation.BeamTheta, simulation.BeamPhi);
    t.m_region[0] = 1;
    t.m_theta[0] = simulation.BeamTheta;
    t.m_phi[0] = simulation.BeamPhi;
    walk.direction.ComputeDirectionCosines(t.m_cosineX[0], t.m_cosineY[0], t.m_cosineZ[0], 0.0, 0.0);
    walk.initialPosition.ComputeInitialPosition(context.random, simulation, t.m_cosineX[0], t.m_cosineY[0],
                                                t.m_cosineZ[0], t.m_x[0], t.m_y[0], t.m_z[0]);
    t.m_freePath[0] = 0.0;
    t.m_step[0] = 0.0;
    t.m_energy[0] = simulation.IncidentEnergy;
    t.m_dEdSBethe[0] = 0.0;
    t.m_dEdSTotal[0] = 0.0;
    t.m_dEdSElectric[0] = 0.0;
    t.m_lastPoint = 0;
    t.m_transmitted = false;
}

// The total cross sections of the elements at the energy of the step start;
// returns their sum weighted by the atomic fractions.
KORVALIS_WALK_STEP
double CElectronTrajectory::UpdateCrossSections(const SWalkContext& context, SWalk& walk, double energy_eV)
{
    double sum = 0.0;
    for (int k = 0; k < walk.nbElement; ++k) {
        walk.sigma[k] = context.crossSection.ComputeTotalCrossSection(energy_eV, walk.elements[k].Z);
        sum += walk.sigma[k] * walk.elements[k].AtomicFraction;
    }
    return sum;
}

// The draws of a collision in their order: partner, polar angle, azimuth.
// The partner is the first element whose share of the running sum reaches
// the draw; the last when none before it does.
KORVALIS_WALK_STEP
CElectronTrajectory::SCollision CElectronTrajectory::DrawCollision(const SWalkContext& context, const SWalk& walk,
                                                                   double sum)
{
    if (sum == 0.0)
        sum = 1.0;
    SCollision collision;
    const double partnerDraw = context.random.GetRandomNumber();
    collision.partner = walk.nbElement - 1;
    double running = 0.0;
    for (int k = 0; k < walk.nbElement - 1; ++k) {
        running += walk.sigma[k] * walk.elements[k].AtomicFraction;
        if (running / sum >= partnerDraw) {
            collision.partner = k;
            break;
        }
    }
    collision.angleDraw = context.random.GetRandomNumber();
    collision.azimuthDraw = context.random.GetRandomNumber();
    return collision;
}

// The step: its length drawn from the mean free path, the energy at its end
// from the continuous loss at the energy of its start, the scattering angles
// of the collision at its start, the new direction and the flight along it.
KORVALIS_WALK_STEP
void CElectronTrajectory::Fly(const SWalkContext& context, SWalk& walk, STrajectory& t, int i, double energy_eV,
                              const SCollision& collision)
{
    t.m_region[i] = 1;
    t.m_virtualCollision[i] = 0;
    double stepDraw = context.random.GetRandomNumber();
    if (!(stepDraw > 0.0))
        stepDraw += 1e-10;
    t.m_freePath[i] = context.meanFreePath.ComputeMeanFreePath(m_totalCrossSections, 0);
    const double step = -t.m_freePath[i] * std::log(stepDraw);
    t.m_step[i] = step;
    t.m_dEdSBethe[i] = context.energyLoss.ComputeEnergyLoss(energy_eV, 0);
    t.m_energy[i] = energy_eV + t.m_dEdSBethe[i] * step;

    const bool collides = collision.partner >= 0;
    const double theta = collides ? context.crossSection.ComputePolarAngle(
                             energy_eV, walk.elements[collision.partner].Z, collision.angleDraw)
                                  : 0.0;
    const double phi = i > 1 ? kTwoPi * collision.azimuthDraw : 0.0;
    t.m_theta[i] = theta;
    t.m_phi[i] = phi;
    walk.direction.ComputeDirectionCosines(t.m_cosineX[i], t.m_cosineY[i], t.m_cosineZ[i], theta, phi);
    t.m_x[i] = t.m_x[i - 1] + t.m_cosineX[i] * step;
    t.m_y[i] = t.m_y[i - 1] + t.m_cosineY[i] * step;
    t.m_z[i] = t.m_z[i - 1] + t.m_cosineZ[i] * step;
    t.m_lastPoint = i;
    t.m_dEdSElectric[i] = 0.0;
}

// The field bends the step; the next collision turns the bent direction of
// flight.
KORVALIS_WALK_STEP
void CElectronTrajectory::BendInField(SWalk& walk, STrajectory& t, int i)
{
    if (walk.electricField->CorrectTrajectory(t)) {
        const double cx = t.m_cosineX[i], cy = t.m_cosineY[i], cz = t.m_cosineZ[i];
        walk.direction.SetDirection(std::atan2(std::sqrt(cx * cx + cy * cy), -cz), std::atan2(cy, cx));
    }
}

// The statistics of the trajectory and of the random numbers it drew.
void CElectronTrajectory::Stop(const SWalkContext& context, STrajectory& t)
{
    ComputeStatistics(t);
    context.random.GetStatistics(t.m_nbRandom, t.m_randomMean, t.m_randomMax, t.m_randomMin, t.m_randomVariance);
}

bool CElectronTrajectory::ContinueWalk(int i, STrajectory& t, const SOptionSpecimen& specimen,
                                       const SOptionPhysicsModel& physics)
{
    // A step through the bottom ends on it, whatever else ends the walk
    // there: the film takes only the loss and the X-rays of the path inside.
    if (t.m_z[i] < specimen.hZMinSpecimen)
        return CheckRegion(i, t, specimen);
    if (i + 1 >= MaxPoints)
        return true;
    // An energy below 0 ends the walk whatever the minimum energy says.
    if (t.m_energy[i] < physics.MinimumElectronEnergy || t.m_energy[i] < 0.0)
        return true;
    return CheckRegion(i, t, specimen);
}

bool CElectronTrajectory::CheckRegion(int i, STrajectory& t, const SOptionSpecimen& specimen)
{
    if (t.m_z[i] > specimen.hZMaxSpecimen) {
        t.m_region[i] = 0;
        t.m_virtualCollision[i] = 1;
        MoveToSurface(i, t);
        return true;
    }
    if (t.m_z[i] < specimen.hZMinSpecimen) {
        MoveToPlane(i, t, specimen.hZMinSpecimen);
        t.m_transmitted = true;
        return true;
    }
    return false;
}

void CElectronTrajectory::MoveToSurface(int i, STrajectory& t) { MoveToPlane(i, t, 0.0); }

void CElectronTrajectory::MoveToPlane(int i, STrajectory& t, double z_nm)
{
    const double dz = t.m_z[i] - t.m_z[i - 1];
    if (dz == 0.0)
        return;
    // The height of the step's start above the plane: for the plane z = 0
    // the start's own z, to the bit.
    const double height = t.m_z[i - 1] - z_nm;
    const double ax = -(t.m_x[i] - t.m_x[i - 1]) * height / dz;
    const double ay = -(t.m_y[i] - t.m_y[i - 1]) * height / dz;
    const double d = ax * ax + ay * ay + height * height;
    if (d > 0.0) {
        t.m_step[i] = std::sqrt(d);
        t.m_energy[i] = t.m_energy[i - 1] + t.m_dEdSTotal[i] * t.m_step[i];
    }
    t.m_x[i] = t.m_x[i - 1] + ax;
    t.m_y[i] = t.m_y[i - 1] + ay;
    t.m_z[i] = z_nm;
}

void CElectronTrajectory::ResetStatistics(STrajectory& t)
{
    t.m_lastPoint = 0;
    t.m_nbScattering = 0;
    for (STrajectory::SPointStatistic* stat :
         {&t.m_statX, &t.m_statY, &t.m_statZ, &t.m_statCosineX, &t.m_statCosineY, &t.m_statCosineZ, &t.m_statTheta,
          &t.m_statPhi, &t.m_statFreePath, &t.m_statStep, &t.m_statEnergy, &t.m_statdEdS})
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
    SPointColumns columns = {{
        {&t.m_statX, t.m_x.data()},
        {&t.m_statY, t.m_y.data()},
        {&t.m_statZ, t.m_z.data()},
        {&t.m_statTheta, t.m_theta.data()},
        {&t.m_statPhi, t.m_phi.data()},
        {&t.m_statFreePath, t.m_freePath.data()},
        {&t.m_statStep, t.m_step.data()},
        {&t.m_statEnergy, t.m_energy.data()},
        {&t.m_statdEdS, t.m_dEdSTotal.data()},
    }};
    int scattering = t.m_nbScattering;
    for (int i = 0; i <= last; ++i)
        scattering += isVirtual[i] == 0;
    AccumulateColumns(columns, isVirtual, last);
    t.m_nbScattering = scattering;
    FinishStatistics(t);
}

void CElectronTrajectory::FinishStatistics(STrajectory& t)
{
    const double m = t.m_nbScattering;
    if (t.m_nbScattering > 2) {
        for (STrajectory::SPointStatistic* stat : {&t.m_statX, &t.m_statY, &t.m_statZ})
            Finish(*stat, m, m - 1);
        for (STrajectory::SPointStatistic* stat :
             {&t.m_statTheta, &t.m_statPhi, &t.m_statFreePath, &t.m_statStep, &t.m_statEnergy, &t.m_statdEdS})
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
