#pragma once

#include "options/SElement.h"
#include "options/SOptionElectricField.h"
#include "options/TOptionHandle.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// A range integral that did not converge.
class CRangeIntegrationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CIniFile;
struct SRegion;

// Option handle of the electric field inside the specimen, section
// "ElectricField", and the two electron ranges from which the specimen
// dialog proposes the depth of the field: the Bethe range (integral of the
// reciprocal Joy-Luo stopping power) and the Kanaya-Okayama range.
class COptionElectricFieldHandle : public TOptionHandle<COptionElectricFieldHandle, SOptionElectricField>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionElectricField>& Table();

    bool GetComputeElectricField() const { return m_option.ComputeElectricField.m_value; }
    bool GetDefaultComputeElectricField() const { return m_default.ComputeElectricField.m_value; }
    void SetComputeElectricField(bool value) { m_option.ComputeElectricField.m_value = value; }
    double GetEFieldEMax() const { return m_option.EFieldEMax.m_value; }
    double GetDefaultEFieldEMax() const { return m_default.EFieldEMax.m_value; }
    void SetEFieldEMax(double value) { m_option.EFieldEMax.m_value = value; }
    double GetEFieldZMax() const { return m_option.EFieldZMax.m_value; }
    double GetDefaultEFieldZMax() const { return m_default.EFieldZMax.m_value; }
    void SetEFieldZMax(double value) { m_option.EFieldZMax.m_value = value; }
    std::int8_t GetEFieldTrajectoryCalculationType() const { return m_option.EFieldTrajectoryCalculationType; }
    std::int8_t GetDefaultEFieldTrajectoryCalculationType() const
    {
        return m_default.EFieldTrajectoryCalculationType;
    }
    void SetEFieldTrajectoryCalculationType(std::int8_t value) { m_option.EFieldTrajectoryCalculationType = value; }
    std::int8_t GetEFieldZMaxType() const { return m_option.EFieldZMaxType; }
    std::int8_t GetDefaultEFieldZMaxType() const { return m_default.EFieldZMaxType; }
    void SetEFieldZMaxType(std::int8_t value) { m_option.EFieldZMaxType = value; }

    // The depth over which the field acts (nm), for its source type: 1 the
    // Bethe range of the region's elements, 2 the Kanaya-Okayama range of the
    // region's mean density, Z and atomic mass rounded to 2 decimals, both at
    // energy_eV; any other type the stored EFieldZMax. The one rule of the
    // Specimen dialog, the run (at each run point's energy) and the
    // consistency check. Raises CRangeIntegrationError when the Bethe
    // integral does not converge.
    static double FieldDepth_nm(std::int8_t type, double stored_nm, const SRegion& region, double energy_eV);
    // The name of a source type: "the Bethe range", "the Kanaya-Okayama
    // range"; empty for the stored depth.
    static const char* FieldDepthSource(std::int8_t type);

    // Bethe range in nm of the first n elements at energy E (eV); 0 for
    // E = 0. Raises CRangeIntegrationError when the integral does not
    // converge.
    static double ComputeElectronRange(int n, double E, const std::vector<SElement>& elements);
    // Joy-Luo stopping power in eV/nm (negative) of the first n elements at
    // energy E (eV); 0 for E = 0.
    static double ComputeStoppingPower(int n, double E, const std::vector<SElement>& elements);
    // Simpson's rule by successive trapezoid refinement of the step function
    // of the table (entry trunc(x / h)) from a to b. Raises
    // CRangeIntegrationError after 20 stages without convergence.
    static double IntegrateSimpson(double a, double b, std::span<const double> table, double h);
    // Stage n of the extended trapezoid rule; running holds the value of
    // stage n - 1 of the same integral and receives that of stage n.
    static double ComputeTrapezoidStage(double a, double b, std::span<const double> table, int n, double h,
                                        double& running);
    static double LookUpTableValue(double x, std::span<const double> table, double h);
    // Kanaya-Okayama range in nm (density g/cm3, atomic mass g/mol, E in
    // eV); 0 when Z^0.89 * density is 0.
    static double ComputeKanayaOkayamaRange(double density, double Z, double A, double E);
};
