#include "options/COptionElectricFieldHandle.h"

#include "data/RoundDecimal.h"
#include "options/COptionTable.h"
#include "options/SRegion.h"

#include "platform/CIniFile.h"

#include <cfloat>
#include <cmath>

const COptionTable<SOptionElectricField>& COptionElectricFieldHandle::Table()
{
    using F = EOptionForm;
    using E = SOptionElectricField;
    // clang-format off
    static const COptionTable<E> table("ElectricField", {
        OptionField<&E::ComputeElectricField, &SOptionBool::m_value>("ComputeElectricField", F::Switch, 0, 0, 1),
        OptionField<&E::EFieldEMax, &SOptionDouble::m_value>("EFieldEMax", F::Number, 0.0, 0.0, DBL_MAX),
        // A depth of 0 carries no field (a range at a low energy rounds to it).
        OptionField<&E::EFieldZMax, &SOptionDouble::m_value>("EFieldZMax", F::Number, 1000.0, 1.0, DBL_MAX)
            .File(0.0, DBL_MAX)
            .As(EOptionRole::Read, "as stored for EFieldZMaxType 0; derived for types 1 and 2: FieldDepth_nm(EFieldZMaxType, region 1, each run point's energy)"),
        // Other codes: the trajectory without the step correction.
        OptionField<&E::EFieldTrajectoryCalculationType>("EFieldTrajectoryCalculationType", F::Integer, 0, 0, 1)
            .File(kCodeMin, kCodeMax),
        // The source of the depth, read by the run and the specimen dialog
        // (FieldDepth_nm); other codes: EFieldZMax as stored, as 0.
        OptionField<&E::EFieldZMaxType>("EFieldZMaxType", F::Integer, 0, 0, 2).File(kCodeMin, kCodeMax),
    });
    // clang-format on
    return table;
}

double COptionElectricFieldHandle::FieldDepth_nm(std::int8_t type, double stored_nm, const SRegion& region,
                                                 double energy_eV)
{
    if (type == 1)
        return ComputeElectronRange(static_cast<int>(region.Element.size()), energy_eV, region.Element);
    if (type == 2)
        return RoundDecimal(
            ComputeKanayaOkayamaRange(region.MeanDensity, region.MeanZ, region.MeanAtomicMass, energy_eV), 2);
    return stored_nm;
}

const char* COptionElectricFieldHandle::FieldDepthSource(std::int8_t type)
{
    return type == 1 ? "the Bethe range" : type == 2 ? "the Kanaya-Okayama range" : "";
}

double COptionElectricFieldHandle::ComputeStoppingPower(int n, double E, const std::vector<SElement>& elements)
{
    if (E == 0.0)
        return 0.0;
    // Bethe stopping power in the form of Joy and Luo, Scanning 11 (1989) 176.
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const SElement& e = elements[static_cast<size_t>(i)];
        const double a = 1.166 * (E / e.J + e.K);
        if (a > 0.0) {
            double c = e.Density * e.WeightFraction * e.Z;
            if (e.AtomicMass != 0.0)
                c /= e.AtomicMass;
            sum += c * std::log(a);
        }
    }
    return -7845.8 * sum / E;
}

double COptionElectricFieldHandle::ComputeElectronRange(int n, double E, const std::vector<SElement>& elements)
{
    constexpr int kTableSize = 50;
    const double h = E / (kTableSize - 1);
    double table[kTableSize];
    for (int i = 0; i < kTableSize; ++i) {
        const double s = ComputeStoppingPower(n, i * h, elements);
        table[i] = s != 0.0 ? 1.0 / s : 0.0;
    }
    const double integral = IntegrateSimpson(0.0, E, table, h);
    return integral == 0.0 ? 0.0 : -integral;
}

double COptionElectricFieldHandle::LookUpTableValue(double x, std::span<const double> table, double h)
{
    if (h == 0.0)
        return table[0];
    // Bounded in floating point before it becomes an index.
    const double position = std::trunc(x / h);
    if (!(position > 0.0))
        return table[0];
    if (!(position < static_cast<double>(table.size() - 1)))
        return table[table.size() - 1];
    return table[static_cast<size_t>(position)];
}

double COptionElectricFieldHandle::ComputeTrapezoidStage(double a, double b, std::span<const double> table, int n,
                                                         double h, double& running)
{
    if (n == 1) {
        running = 0.5 * (b - a) * (LookUpTableValue(a, table, h) + LookUpTableValue(b, table, h));
        return running;
    }
    const long long points = 1LL << (n - 2);
    const double delta = (b - a) / static_cast<double>(points);
    double x = a + 0.5 * delta;
    double sum = 0.0;
    for (long long j = 0; j < points; ++j, x += delta)
        sum += LookUpTableValue(x, table, h);
    running = 0.5 * (running + (b - a) * sum / static_cast<double>(points));
    return running;
}

double COptionElectricFieldHandle::IntegrateSimpson(double a, double b, std::span<const double> table, double h)
{
    // qsimp of Numerical Recipes (Press et al., 2nd ed., section 4.2).
    constexpr int kMaxStages = 20;
    constexpr double kTolerance = 1e-6;
    double os = -1e30;
    double ost = -1e30;
    double running = 0.0;
    for (int j = 1; j <= kMaxStages; ++j) {
        const double st = ComputeTrapezoidStage(a, b, table, j, h, running);
        const double s = (4.0 * st - ost) / 3.0;
        if (j > 5 && (std::fabs(s - os) < kTolerance * std::fabs(os) || (s == 0.0 && os == 0.0)))
            return s;
        os = s;
        ost = st;
    }
    throw CRangeIntegrationError("The Bethe range integral did not converge in 20 stages.");
}

double COptionElectricFieldHandle::ComputeKanayaOkayamaRange(double density, double Z, double A, double E)
{
    // Kanaya and Okayama, J. Phys. D 5 (1972) 43.
    const double d = std::pow(Z, 0.89) * density;
    if (d == 0.0)
        return 0.0;
    return 27.6 * A * std::pow(E * 0.001, 1.67) / d;
}
