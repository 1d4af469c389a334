#include "options/OptionFileLimits.h"

#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionXRayDetectorHandle.h"
#include "options/RunComposition.h"

namespace {

std::string Configuration(const SOption& options, int i)
{
    const std::string name = options.m_general[static_cast<size_t>(i)].GetFileName();
    return "Configuration " + std::to_string(i + 1) + (name.empty() ? "" : " (" + name + ")");
}

// The first field of record i of the list outside its file range, into found.
template <typename Handle, typename Record>
bool FindIn(const SOption& options, const std::vector<Record>& list, int i, SOptionOutsideLimits& found)
{
    const auto& table = Handle::Table();
    const auto* field = table.FirstOutOfFileLimits(list[static_cast<size_t>(i)]);
    if (field == nullptr)
        return false;
    found = {i, table.Section(), field->key,
             Configuration(options, i) + ": section [" + table.Section() + "], "
                 + table.DescribeOutside(*field, list[static_cast<size_t>(i)]) + "."};
    return true;
}

// A region of configuration i that a run cannot use as matter (a density of
// 0, say), which a configuration file's reader refuses too.
bool FindUnusableRegion(const SOption& options, int i, SOptionOutsideLimits& found)
{
    const SOptionSpecimen& specimen = options.m_specimen[static_cast<size_t>(i)];
    for (std::size_t r = 0; r < specimen.Region.size() && static_cast<std::int64_t>(r) < specimen.NbRegion; ++r) {
        const auto fault = FindRunCompositionFault(specimen.Region[r], specimen.UserDefinedDensity);
        if (!fault)
            continue;
        const std::string section = COptionSpecimenHandle::RegionSection(static_cast<int>(r));
        found = {i, section, fault.key,
                 Configuration(options, i) + ": section [" + section + "], " + fault.key + ": " + fault.problem
                     + "."};
        return true;
    }
    return false;
}

bool FindInSpecimen(const SOption& options, int i, SOptionOutsideLimits& found)
{
    const SOptionSpecimen& specimen = options.m_specimen[static_cast<size_t>(i)];
    const auto outside = COptionSpecimenHandle::FindOutsideFileLimits(specimen);
    if (!outside)
        return FindUnusableRegion(options, i, found);
    found = {i, outside.section, outside.key,
             Configuration(options, i) + ": section [" + outside.section + "], " + outside.description + "."};
    return true;
}

}  // namespace

SOptionOutsideLimits FindOptionOutsideFileLimits(const SOption& options)
{
    SOptionOutsideLimits found;
    for (int i = 0; i < options.m_count; ++i) {
        if (FindIn<COptionSimulationHandle>(options, options.m_simulation, i, found)
            || FindInSpecimen(options, i, found)
            || FindIn<COptionXRayDetectorHandle>(options, options.m_xrayDetector, i, found)
            || FindIn<COptionAdvancedHandle>(options, options.m_advanced, i, found)
            || FindIn<COptionPhysicsModelHandle>(options, options.m_physicsModel, i, found)
            || FindIn<COptionResultDistributionHandle>(options, options.m_resultDistribution, i, found)
            || FindIn<COptionResultGeneralHandle>(options, options.m_resultGeneral, i, found)
            || FindIn<COptionResultTrajectoryHandle>(options, options.m_resultTrajectory, i, found)
            || FindIn<COptionElectricFieldHandle>(options, options.m_electricField, i, found))
            return found;
    }
    return found;
}
