/*
 * Compares two option sets by the text the stream operator writes for each, taken from a copy in
 * which the derived values are zeroed, so only fields that operator writes take part and the
 * callers' options stay untouched. LeaveOutSimulation and LeaveOutComposition clear the simulation
 * and composition values, and Settings clears the detector and field values and formats the copy.
 */
#include "options/SameSettings.h"

#include "options/COptionElectricFieldHandle.h"
#include "options/SOption.h"

#include <sstream>
#include <string>

namespace {

// The single value is always cleared; end and step only while the series switch is off. For
// example, MultiEnergy false with 15000, 30000 and 5000 gives 0, 0 and 0.
void LeaveOutSeries(bool multi, double& single, double& end, double& step)
{
    single = 0.0;
    if (multi)
        return;
    end = 0.0;
    step = 0.0;
}

void LeaveOutSimulation(SOptionSimulation& s)
{
    LeaveOutSeries(s.MultiEnergy, s.IncidentEnergy, s.EndEnergy, s.StepEnergy);
    LeaveOutSeries(s.MultiPosXInit, s.PosXInit, s.EndPosXInit, s.StepPosXInit);
    LeaveOutSeries(s.MultiPosYInit, s.PosYInit, s.EndPosYInit, s.StepPosYInit);
    s.AngleThetaDetector = 0.0;
}

void LeaveOutComposition(SOptionSpecimen& specimen)
{
    for (SRegion& region : specimen.Region) {
        region.TotalWeightFraction = 0.0;
        region.TotalAtomicFraction = 0.0;
        region.TotalDensity = 0.0;
        region.MeanZ = 0.0;
        region.MeanAtomicMass = 0.0;
        // A user-defined density is a setting, so MeanDensity is kept then.
        if (!specimen.UserDefinedDensity)
            region.MeanDensity = 0.0;
        for (SElement& element : region.Element) {
            element.AtomicFraction = 0.0;
            // Only elements with a non-zero atomic mass have their atomic density cleared.
            if (element.AtomicMass != 0.0)
                element.AtomicDensity = 0.0;
        }
    }
}

// The options as the simulation file holds them, the derived values left out.
std::string Settings(SOption options)
{
    // at() throws std::out_of_range if any per-configuration vector holds fewer than m_count
    // entries.
    for (std::size_t i = 0; i < static_cast<std::size_t>(options.m_count); ++i) {
        LeaveOutSimulation(options.m_simulation.at(i));
        LeaveOutComposition(options.m_specimen.at(i));
        SOptionXRayDetector& detector = options.m_xrayDetector.at(i);
        detector.NbChannel = 0;
        if (!detector.UserDefineSolidAngle)
            detector.SolidAngle = 0.0;
        SOptionElectricField& field = options.m_electricField.at(i);
        // A non-empty name from FieldDepthSource means the depth comes from elsewhere, so the
        // stored EFieldZMax is cleared.
        if (*COptionElectricFieldHandle::FieldDepthSource(field.EFieldZMaxType) != '\0')
            field.EFieldZMax.m_value = 0.0;
    }
    std::ostringstream text;
    text << options;
    return text.str();
}

}  // namespace

// Both copies are cleared and formatted anew on every call.
bool SameSettings(const SOption& a, const SOption& b) { return Settings(a) == Settings(b); }
