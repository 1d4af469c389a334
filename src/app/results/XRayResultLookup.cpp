/*
 * Resolves a node's indices in the stored results through one bounds-checked helper, so each step
 * gives nullptr or false instead of indexing past a list. Line nodes map to the X-ray line table
 * by subtracting the first node type of their group: 23 for phi-rho-z nodes and 34 for spectrum
 * line nodes.
 */
#include "app/results/XRayResultLookup.h"

#include "options/SOption.h"
#include "run/SResult.h"
#include "xray/XRayLines.h"

namespace {

// Entry i of a list, or nullptr when i is outside it.
template <typename List>
auto Entry(const List& list, std::int32_t i) -> decltype(&list[0])
{
    // A negative index is refused before the unsigned comparison, where it would wrap to a huge
    // value.
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// The line of a node type counted from the first line type.
const SXRayLineInfo* LineOf(int nodeType, int firstType)
{
    const int line = nodeType - firstType;
    return line >= 0 && line < static_cast<int>(XRayLines.size()) ? &XRayLines[static_cast<std::size_t>(line)]
                                                                  : nullptr;
}

}  // namespace

const SResultInteractionVolume* NodeTrajectories(const SResult& results, const SNodeData& node)
{
    return Entry(results.m_resultInteractionVolume, node.RunIndex);
}

const SResultXRay* NodeXRay(const SResult& results, const SNodeData& node)
{
    return Entry(results.m_resultXRay, node.RunIndex);
}

bool NodePhiRhoZ(const SResult& results, const SNodeData& node, SPhiRhoZRecords& records)
{
    const SXRayLineInfo* line = LineOf(node.NodeType, 23);
    const SResultXRay* xray = NodeXRay(results, node);
    if (line == nullptr || xray == nullptr)
        return false;
    const SXRayRegion* region = Entry(xray->Region, node.RegionIndex);
    if (region == nullptr)
        return false;
    const SXRayElement* element = Entry(region->Characteristic.Element, node.ElementIndex);
    if (element == nullptr)
        return false;
    const SXRayArray& axis = region->Characteristic.DepthAxis;
    // Shell 0 selects the K curve, 1 the L curve and any other value the M curve.
    const SXRayPhiRhoZG& generated = line->shell == 0   ? element->GeneratedK
                                     : line->shell == 1 ? element->GeneratedL
                                                        : element->GeneratedM;
    const SXRayPhiRhoZE& emitted = EmittedCurve(*element, *line);
    const std::size_t bins = static_cast<std::size_t>(axis.NbBin);
    // Each curve must hold at least NbBin values before records is set, so callers can index bins
    // 0 to NbBin-1; on every false return records is left untouched.
    if (axis.NbBin < 1 || axis.Centre.size() < bins || generated.Curve.size() < bins || emitted.Curve.size() < bins)
        return false;
    records = {&axis, element, &generated, &emitted};
    return true;
}

const SXRayCharacteristic* NodeFirstRegionLines(const SResult& results, const SNodeData& node)
{
    const SResultXRay* xray = NodeXRay(results, node);
    if (xray == nullptr)
        return nullptr;
    const SXRayRegion* region = Entry(xray->Region, 0);
    return region != nullptr ? &region->Characteristic : nullptr;
}

const SXRaySpectrumTypeDetector* NodeDetectedSpectrum(const SResult& results, const SNodeData& node)
{
    const SResultXRay* xray = NodeXRay(results, node);
    return xray != nullptr ? &xray->Spectrum.Emitted.State[3] : nullptr;
}

const SXRaySpectrumLine* NodeSpectrumLine(const SOption& options, const SResult& results, const SNodeData& node)
{
    const SXRayLineInfo* line = LineOf(node.NodeType, 34);
    const SResultXRay* xray = NodeXRay(results, node);
    // The element comes from the options' specimen of the node's configuration, not from the
    // results; its Z is what the lines are matched on.
    const SOptionSpecimen* specimen = Entry(options.m_specimen, node.ConfigurationIndex);
    if (line == nullptr || xray == nullptr || specimen == nullptr)
        return nullptr;
    const SRegion* region = Entry(specimen->Region, node.RegionIndex);
    const SElement* element = region != nullptr ? Entry(region->Element, node.ElementIndex) : nullptr;
    if (element == nullptr)
        return nullptr;
    const SXRaySpectrumLine* found = nullptr;
    // The loop never breaks, so when several entries match, the last one is returned.
    for (const SXRaySpectrumLine& entry : xray->Spectrum.Emitted.Line) {
        if (entry.LineName == line->name && entry.Z == element->Z)
            found = &entry;
    }
    return found;
}
