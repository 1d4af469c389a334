#include "options/COptionSimulationHandle.h"

#include "options/COptionTable.h"
#include "options/ReadAsLimit.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

constexpr double kPi = std::numbers::pi;
// The degree conversions work in extended precision on purpose.
constexpr long double kPiExtended = std::numbers::pi_v<long double>;

// A count held within the 32-bit range.
std::int32_t ClampCount(double value)
{
    if (!(value > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Step derivation of one series; the fallback step replaces a step of 0,
// which gives one value, the start (the end becomes the start).
// The step's sign gives the direction of the series: a start and an end
// that go the other way are exchanged (for a positive step, an end below
// the start), so that a negative step goes down from the start. A series
// that only goes up (energies, which files keep with a positive step) takes
// a negative step by its size.
void ComputeSeries(bool multi, double& single, double& start, double& end, double& step, std::int32_t& count,
                   double fallbackStep, bool upOnly)
{
    if (upOnly && step < 0.0)
        step = -step;
    if (!multi) {
        single = start;
        end = start;
        step = fallbackStep;
        count = 1;
        return;
    }
    const bool noStep = step == 0.0 || std::isnan(step);
    if (end != start && (end < start) != (!noStep && step < 0.0))
        std::swap(start, end);
    single = start;
    if (noStep) {
        // One value, the start: the end too, so that the series shown is
        // the one that runs.
        end = start;
        step = fallbackStep;
        count = 1;
        return;
    }
    count = COptionSimulationHandle::SeriesCount(start, end, step);
}

// A value as a configuration file keeps it: 15 significant digits.
double AsFileKeepsIt(double value)
{
    double kept = 0.0;
    return CIniFile::ParseFloat(CIniFile::FormatFloat(value), kept) ? kept : value;
}

// One series collapsed to one value.
void CollapseSeries(bool& multi, double& single, double& start, double& end, double& step, std::int32_t& count,
                    double value, double fallbackStep)
{
    multi = false;
    single = value;
    start = value;
    end = value;
    step = fallbackStep;
    count = 1;
}

// One unit in the last of `digits` significant digits of value.
double DigitUnit(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return 0.0;
    return std::pow(10.0, std::floor(std::log10(std::abs(value))) - digits + 1);
}

// value at `digits` significant digits, rounded towards the side that
// `inward` (+1 or -1) points to where rounding to the nearest went the
// other way; strictly on that side when value itself is not taken.
double RoundedInward(double value, int digits, double inward, bool strict)
{
    const double kept = KeptAtDigits(value, digits);
    if ((kept - value) * inward > 0.0 || (kept == value && !strict))
        return kept;
    return KeptAtDigits(kept + inward * DigitUnit(kept, digits), digits);
}

constexpr double kDefaultStepEnergy_eV = 1000.0;
constexpr double kDefaultStepPosition_nm = 1.0;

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
    // The run takes the values Start + j x Step, j from 0 to NbStep - 1, of
    // each series; the Simulation dialog counts NbStep from the switch, start,
    // end and step (SeriesCount), and the consistency check compares.
    // clang-format off
    static const COptionTable<S> table("OptionSimulation", {
        Kept(OptionField<&S::MultiEnergy>("MultiEnergy", F::NumberSwitch, 0, 0, 1), "SeriesCount in the Simulation dialog"),
        Derived(OptionField<&S::IncidentEnergy>("IncidentEnergy", F::Number, 20000.0, 1.0, max, keV), "StartEnergy; at run time each run point's energy"),
        OptionField<&S::StartEnergy>("StartEnergy", F::Number, 20000.0, 1.0, max, keV),
        Kept(OptionField<&S::EndEnergy>("EndEnergy", F::Number, 20000.0, 1.0, max, keV), "SeriesCount in the Simulation dialog"),
        OptionField<&S::StepEnergy>("StepEnergy", F::Number, kDefaultStepEnergy_eV, DBL_MIN, max, keV),
        Read(OptionField<&S::NbStepEnergy>("NbStepEnergy", F::Count, 1, 1, maxCount).File(minCount, maxCount), "SeriesCount(MultiEnergy, StartEnergy, EndEnergy, StepEnergy)"),
        Kept(OptionField<&S::MultiPosXInit>("MultiPosXInit", F::NumberSwitch, 0, 0, 1), "SeriesCount in the Simulation dialog"),
        Derived(OptionField<&S::PosXInit>("PosXInit", F::Number, 0.0, -max, max), "StartPosXInit; at run time each run point's beam X"),
        OptionField<&S::StartPosXInit>("StartPosXInit", F::Number, 0.0, -max, max),
        Kept(OptionField<&S::EndPosXInit>("EndPosXInit", F::Number, 0.0, -max, max), "SeriesCount in the Simulation dialog"),
        OptionField<&S::StepPosXInit>("StepPosXInit", F::Number, kDefaultStepPosition_nm, -max, max),
        Read(OptionField<&S::NbStepPosXInit>("NbStepPosXInit", F::Count, 1, 1, maxCount).File(minCount, maxCount), "SeriesCount(MultiPosXInit, StartPosXInit, EndPosXInit, StepPosXInit)"),
        Kept(OptionField<&S::MultiPosYInit>("MultiPosYInit", F::NumberSwitch, 0, 0, 1), "SeriesCount in the Simulation dialog"),
        Derived(OptionField<&S::PosYInit>("PosYInit", F::Number, 0.0, -max, max), "StartPosYInit; at run time each run point's beam Y"),
        OptionField<&S::StartPosYInit>("StartPosYInit", F::Number, 0.0, -max, max),
        Kept(OptionField<&S::EndPosYInit>("EndPosYInit", F::Number, 0.0, -max, max), "SeriesCount in the Simulation dialog"),
        // Any step places the positions, as in X: a negative one goes down
        // from the start.
        OptionField<&S::StepPosYInit>("StepPosYInit", F::Number, kDefaultStepPosition_nm, -max, max),
        Read(OptionField<&S::NbStepPosYInit>("NbStepPosYInit", F::Count, 1, 1, maxCount).File(minCount, maxCount), "SeriesCount(MultiPosYInit, StartPosYInit, EndPosYInit, StepPosYInit)"),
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
        // The take-off angle is what the user sets; theta follows from it,
        // with the range that TOA's range gives. A file may hold any theta
        // from that range or from 0 to 180 degrees, the range files once
        // had: the run takes 90 degrees - TOA, and says so at its start.
        OptionField<&S::TOA>("TOA", F::Number, 0.6108652381980153, 0.0, kPi, degrees),
        Derived(OptionField<&S::AngleThetaDetector>("AngleThetaDetector", F::Number, 0.9599310885968813, -0.5 * kPi, 0.5 * kPi, degrees).File(-0.5 * kPi, kPi), "AngleThetaDetectorOfTOA: 90 degrees - TOA"),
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

namespace {

// The degrees of the fewest digits whose radians keep the six digits of
// radians; nothing where none is found.
std::optional<double> FewestDigitDegrees(double radians)
{
    if (KeptAtDigits(radians, kSimulationFileDigits) != radians)
        return std::nullopt;
    const double degrees = COptionSimulationHandle::ToDegrees(radians);
    constexpr int kMostDigits = 14;
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        const double shown = KeptAtDigits(degrees, digits);
        if (KeptAtDigits(COptionSimulationHandle::ToRadians(shown), kSimulationFileDigits) == radians)
            return shown;
    }
    return std::nullopt;
}

}  // namespace

double COptionSimulationHandle::DegreesOfSixDigitRadians(double radians)
{
    return FewestDigitDegrees(radians).value_or(ToDegrees(radians));
}

double COptionSimulationHandle::RadiansOfSixDigitRadians(double radians)
{
    const std::optional<double> degrees = FewestDigitDegrees(radians);
    return degrees ? ToRadians(*degrees) : radians;
}

std::int32_t COptionSimulationHandle::SeriesCount(double start, double end, double step)
{
    if (step == 0.0 || std::isnan(step))
        return 1;
    // Counted on the values a configuration file keeps, so that the count
    // of values written is the count of the values read back.
    start = AsFileKeepsIt(start);
    end = AsFileKeepsIt(end);
    step = AsFileKeepsIt(step);
    const double quotient = (end - start) / step;
    if (!std::isfinite(quotient))
        return !(quotient > 0.0) ? 1 : std::numeric_limits<std::int32_t>::max();
    // The rounding of end - start and of the division: a few units in the
    // last place of the inputs and of the quotient.
    constexpr double kUlps = 4.0 * std::numeric_limits<double>::epsilon();
    const double whole = std::round(quotient);
    const double slack = kUlps * ((std::abs(start) + std::abs(end)) / std::abs(step) + std::abs(quotient));
    const double counted = std::abs(quotient - whole) <= slack ? whole : std::trunc(quotient);
    return ClampCount(std::max(counted, 0.0) + 1.0);
}

bool COptionSimulationHandle::SeriesCountAgrees(std::int64_t count, double start, double end, double step,
                                                bool sixDigits)
{
    if (count == SeriesCount(start, end, step))
        return true;
    if (step == 0.0 || std::isnan(step))
        return false;
    const double quotient = (end - start) / step;
    if (!std::isfinite(quotient))
        return false;
    // The rounding of six significant digits moves each value by up to 5e-6
    // of itself; the quotient by that much of each of its terms (with room
    // for the rounding of the arithmetic).
    constexpr double kSixDigits = 1e-5;
    const double slack =
        sixDigits ? kSixDigits * ((std::abs(start) + std::abs(end)) / std::abs(step) + std::abs(quotient)) : 0.0;
    const auto counted = [](double q) {
        return static_cast<std::int64_t>(ClampCount(std::max(std::trunc(q), 0.0) + 1.0));
    };
    return count >= counted(quotient - slack) && count <= counted(quotient + slack);
}

double COptionSimulationHandle::EndKeepingCount(double start, double end, double step, std::int32_t count,
                                                int digits, double near)
{
    const double s = KeptAtDigits(start, digits);
    const double d = KeptAtDigits(step, digits);
    const auto agrees = [&](double e) { return SeriesCountAgrees(count, s, e, d, false); };
    if (agrees(KeptAtDigits(end, digits)) || !(d != 0.0) || !std::isfinite(d) || count < 1)
        return end;
    // Short of the values that give count: towards the last value, from
    // beyond it; past them: towards the next one, from before it.
    const double direction = d > 0.0 ? 1.0 : -1.0;
    const double last = s + static_cast<double>(count - 1) * d;
    const bool shortOfLast = (KeptAtDigits(end, digits) - last) * direction < 0.0;
    const double target = shortOfLast ? last : s + static_cast<double>(count) * d;
    const double inward = shortOfLast ? direction : -direction;
    for (int k = 1; k <= digits; ++k) {
        // At the file's digits a few units more, for the rounding of the
        // quotient right at the next value.
        const int tries = k == digits ? 4 : 1;
        double candidate = RoundedInward(target, k, inward, !shortOfLast);
        for (int t = 0; t < tries; ++t, candidate = KeptAtDigits(candidate + inward * DigitUnit(candidate, k), k))
            if (agrees(candidate) && (k == digits || std::abs(candidate - end) <= near))
                return candidate;
    }
    return end;
}

void COptionSimulationHandle::KeepCountsInEnds(SOptionSimulation& simulation)
{
    using S = SOptionSimulation;
    // clang-format off
    const struct {
        bool S::*multi;
        double S::*start, S::*end, S::*step;
        std::int32_t S::*count;
    } series[] = {
        {&S::MultiEnergy, &S::StartEnergy, &S::EndEnergy, &S::StepEnergy, &S::NbStepEnergy},
        {&S::MultiPosXInit, &S::StartPosXInit, &S::EndPosXInit, &S::StepPosXInit, &S::NbStepPosXInit},
        {&S::MultiPosYInit, &S::StartPosYInit, &S::EndPosYInit, &S::StepPosYInit, &S::NbStepPosYInit},
    };
    // clang-format on
    for (const auto& one : series) {
        const double start = simulation.*one.start;
        const double step = simulation.*one.step;
        double& end = simulation.*one.end;
        const std::int32_t count = simulation.*one.count;
        if (!(simulation.*one.multi) || !((end - start) * step > 0.0)
            || SeriesCountAgrees(count, start, end, step, false)
            || !SeriesCountAgrees(count, start, end, step, true))
            continue;
        end = EndKeepingCount(start, end, step, count, kConfigurationFileDigits,
                              0.5 * DigitUnit(end, kSimulationFileDigits));
    }
}

double COptionSimulationHandle::AngleThetaDetectorOfTOA(double toa_rad)
{
    return ToRadians(AngleThetaDetectorOfTOADegrees(ToDegrees(toa_rad)));
}

void COptionSimulationHandle::DeriveValuesFilledIn(SOptionSimulation& s, const std::vector<SSettingKey>& notInFile)
{
    SOptionSimulation run = s;
    run.IncidentEnergy = s.StartEnergy;
    run.PosXInit = s.StartPosXInit;
    run.PosYInit = s.StartPosYInit;
    run.AngleThetaDetector = AngleThetaDetectorOfTOA(s.TOA);
    Table().TakeDerivedFilledIn(notInFile, run, s);
}

void COptionSimulationHandle::TakeRunPoint(SOptionSimulation& s, double energy_eV, double x_nm, double y_nm)
{
    CollapseSeries(s.MultiEnergy, s.IncidentEnergy, s.StartEnergy, s.EndEnergy, s.StepEnergy, s.NbStepEnergy,
                   energy_eV, kDefaultStepEnergy_eV);
    CollapseSeries(s.MultiPosXInit, s.PosXInit, s.StartPosXInit, s.EndPosXInit, s.StepPosXInit, s.NbStepPosXInit,
                   x_nm, kDefaultStepPosition_nm);
    CollapseSeries(s.MultiPosYInit, s.PosYInit, s.StartPosYInit, s.EndPosYInit, s.StepPosYInit, s.NbStepPosYInit,
                   y_nm, kDefaultStepPosition_nm);
    s.AngleThetaDetector = AngleThetaDetectorOfTOA(s.TOA);
}

bool COptionSimulationHandle::ComputeNbStepEnergy()
{
    ComputeSeries(m_option.MultiEnergy, m_option.IncidentEnergy, m_option.StartEnergy, m_option.EndEnergy,
                  m_option.StepEnergy, m_option.NbStepEnergy, m_default.StepEnergy, true);
    return false;
}

bool COptionSimulationHandle::ComputeNbStepPosXInit()
{
    ComputeSeries(m_option.MultiPosXInit, m_option.PosXInit, m_option.StartPosXInit, m_option.EndPosXInit,
                  m_option.StepPosXInit, m_option.NbStepPosXInit, kDefaultStepPosition_nm, false);
    return false;
}

bool COptionSimulationHandle::ComputeNbStepPosYInit()
{
    ComputeSeries(m_option.MultiPosYInit, m_option.PosYInit, m_option.StartPosYInit, m_option.EndPosYInit,
                  m_option.StepPosYInit, m_option.NbStepPosYInit, kDefaultStepPosition_nm, false);
    return false;
}
