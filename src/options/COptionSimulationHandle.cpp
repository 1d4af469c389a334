#include "options/COptionSimulationHandle.h"

#include "options/COptionTable.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The degree conversions work in extended precision on purpose.
constexpr long double kPiExtended = std::numbers::pi_v<long double>;

// A count stored as a float in the file: truncated toward zero, held within
// the 32-bit range.
std::int32_t TruncateCount(double value)
{
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// Step derivation of one series; the fallback step replaces a step that is
// not positive.
void ComputeSeries(bool multi, double& single, double& start, double& end, double& step, std::int32_t& count,
                   double fallbackStep)
{
    if (!multi) {
        single = start;
        end = start;
        step = fallbackStep;
        count = 1;
        return;
    }
    if (end < start)
        std::swap(start, end);
    single = start;
    if (step > 0.0) {
        count = TruncateCount(std::trunc((end - start) / step) + 1.0);
    } else {
        step = fallbackStep;
        count = 1;
    }
}

double KiloFromUnit(double value) { return value * 0.001; }
double UnitFromKilo(double value) { return value * 1000.0; }

}  // namespace

const COptionTable<SOptionSimulation>& COptionSimulationHandle::Table()
{
    using S = SOptionSimulation;
    using F = EOptionForm;
    const double max = DBL_MAX;
    const double maxCount = std::numeric_limits<std::int32_t>::max();
    // A step count below 1 gives one value of its series, as 1 does.
    const double minCount = std::numeric_limits<std::int32_t>::min();
    const SOptionUnit keV{KiloFromUnit, UnitFromKilo};
    const SOptionUnit degrees{ToDegrees, ToRadians};
    // clang-format off
    static const COptionTable<S> table("OptionSimulation", {
        OptionField<&S::MultiEnergy>("MultiEnergy", F::Switch, 0, 0, 1),
        OptionField<&S::IncidentEnergy>("IncidentEnergy", F::Number, 20000.0, 1.0, max, keV),
        OptionField<&S::StartEnergy>("StartEnergy", F::Number, 20000.0, 1.0, max, keV),
        OptionField<&S::EndEnergy>("EndEnergy", F::Number, 20000.0, 1.0, max, keV),
        OptionField<&S::StepEnergy>("StepEnergy", F::Number, 1000.0, DBL_MIN, max, keV),
        OptionField<&S::NbStepEnergy>("NbStepEnergy", F::Count, 1, 1, maxCount).File(minCount, maxCount),
        OptionField<&S::MultiPosXInit>("MultiPosXInit", F::Switch, 0, 0, 1),
        OptionField<&S::PosXInit>("PosXInit", F::Number, 0.0, -max, max),
        OptionField<&S::StartPosXInit>("StartPosXInit", F::Number, 0.0, -max, max),
        OptionField<&S::EndPosXInit>("EndPosXInit", F::Number, 0.0, -max, max),
        OptionField<&S::StepPosXInit>("StepPosXInit", F::Number, 1.0, -max, max),
        OptionField<&S::NbStepPosXInit>("NbStepPosXInit", F::Count, 1, 1, maxCount).File(minCount, maxCount),
        OptionField<&S::MultiPosYInit>("MultiPosYInit", F::Switch, 0, 0, 1),
        OptionField<&S::PosYInit>("PosYInit", F::Number, 0.0, -max, max),
        OptionField<&S::StartPosYInit>("StartPosYInit", F::Number, 0.0, -max, max),
        OptionField<&S::EndPosYInit>("EndPosYInit", F::Number, 0.0, -max, max),
        // Any step places the positions, as in X.
        OptionField<&S::StepPosYInit>("StepPosYInit", F::Number, 1.0, DBL_MIN, max).File(-max, max),
        OptionField<&S::NbStepPosYInit>("NbStepPosYInit", F::Count, 1, 1, maxCount).File(minCount, maxCount),
        // Energies above 0; a run point needs at least one electron; the
        // angles within their documented ranges (outside them the same
        // directions have other names).
        OptionField<&S::NbElectron>("NbElectron", F::Count, 1000, 1, maxCount),
        // 0 A: no detected counts, and the run says the spectrum per
        // electron is not available (as for an acquisition time of 0).
        OptionField<&S::BeamCurrent>("BeamCurrent", F::Number, 1e-7, DBL_MIN, max).File(0.0, max),
        // 0 nm: a point beam; the entry points spread with the diameter.
        OptionField<&S::BeamDiameter>("BeamDiameter", F::Number, 10.0, 1.0, max).File(0.0, max),
        OptionField<&S::BeamTheta>("BeamTheta", F::Number, 0.0, 0.0, kPi, degrees),
        OptionField<&S::BeamPhi>("BeamPhi", F::Number, 0.0, 0.0, 2.0 * kPi, degrees),
        OptionField<&S::TOA>("TOA", F::Number, 0.6108652381980153, 0.0, kPi, degrees),
        OptionField<&S::AngleThetaDetector>("AngleThetaDetector", F::Number, 0.9599310885968813, 0.0, kPi, degrees),
        OptionField<&S::AnglePhiDetector>("AnglePhiDetector", F::Number, 0.0, 0.0, 2.0 * kPi, degrees),
        OptionField<&S::XRayCompute>("XRayCompute", F::Switch, 0, 0, 1),
        OptionField<&S::XRayComputeCharacteristic>("XRayComputeCharacteristic", F::Switch, 0, 0, 1),
        OptionField<&S::XRayComputeBackground>("XRayComputeBackground", F::Switch, 0, 0, 1),
    });
    // clang-format on
    return table;
}

COptionSimulationHandle::COptionSimulationHandle() { m_option = m_default; }

double COptionSimulationHandle::ToDegrees(double radians)
{
    return static_cast<double>(static_cast<long double>(radians) * 180.0L * (1.0L / kPiExtended));
}

double COptionSimulationHandle::ToRadians(double degrees)
{
    return static_cast<double>(static_cast<long double>(degrees) * kPiExtended * (1.0L / 180.0L));
}

bool COptionSimulationHandle::ComputeNbStepEnergy()
{
    ComputeSeries(m_option.MultiEnergy, m_option.IncidentEnergy, m_option.StartEnergy, m_option.EndEnergy,
                  m_option.StepEnergy, m_option.NbStepEnergy, m_default.StepEnergy);
    return false;
}

bool COptionSimulationHandle::ComputeNbStepPosXInit()
{
    ComputeSeries(m_option.MultiPosXInit, m_option.PosXInit, m_option.StartPosXInit, m_option.EndPosXInit,
                  m_option.StepPosXInit, m_option.NbStepPosXInit, 1.0);
    return false;
}

bool COptionSimulationHandle::ComputeNbStepPosYInit()
{
    ComputeSeries(m_option.MultiPosYInit, m_option.PosYInit, m_option.StartPosYInit, m_option.EndPosYInit,
                  m_option.StepPosYInit, m_option.NbStepPosYInit, 1.0);
    return false;
}
