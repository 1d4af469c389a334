#include "app/ResultTreeModel.h"

#include "forms/NumberText.h"
#include "xray/CResultXRayHandle.h"
#include "xray/XRayLines.h"

#include <algorithm>

namespace {

int AtLeastOne(int count) { return std::max(count, 1); }

SResultTreeNode& AddGroup(SResultTreeNode& parent, const std::string& text)
{
    parent.m_children.push_back({text, std::nullopt, {}});
    return parent.m_children.back();
}

void AddLeaf(SResultTreeNode& parent, const std::string& text, SNodeData node, int type)
{
    node.NodeType = static_cast<std::uint8_t>(type);
    parent.m_children.push_back({text, node, {}});
}

// The leaves of the visible lines of element e, type codes firstType + line
// (Ka1 .. Ma); a shell's lines are asked only when the shell is visible.
void AddLineLeaves(SResultTreeNode& element, SNodeData node, int Z, double beamEnergy_eV, int firstType)
{
    for (std::size_t l = 0; l < XRayLines.size(); ++l) {
        const SXRayLineInfo& line = XRayLines[l];
        const int shellCode = line.shell * 5;
        if (!CResultXRayHandle::IsLineVisible(beamEnergy_eV, Z, shellCode))
            continue;
        if (CResultXRayHandle::IsLineVisible(beamEnergy_eV, Z, line.lineCode))
            AddLeaf(element, line.name, node, firstType + static_cast<int>(l));
    }
}

// "PRZ Curves" or "Lines": a node per element of the first region, each with
// its visible lines.
void AddElementGroups(SResultTreeNode& xray, const char* text, const SOptionSpecimen& specimen, SNodeData node,
                      double beamEnergy_eV, int firstType)
{
    SResultTreeNode& group = AddGroup(xray, text);
    if (specimen.Region.empty())
        return;
    const SRegion& region = specimen.Region.front();
    node.RegionIndex = 0;
    for (std::size_t e = 0; e < region.Element.size(); ++e) {
        SResultTreeNode& element = AddGroup(group, region.Element[e].Symbol);
        node.ElementIndex = static_cast<std::int32_t>(e);
        AddLineLeaves(element, node, region.Element[e].Z, beamEnergy_eV, firstType);
    }
}

}  // namespace

double StepEnergy_keV(const SOptionSimulation& s, int k) { return (s.StartEnergy + k * s.StepEnergy) * 0.001; }

double StepPositionX_nm(const SOptionSimulation& s, int i) { return i * s.StepPosXInit + s.StartPosXInit; }

double StepPositionY_nm(const SOptionSimulation& s, int j) { return j * s.StepPosYInit + s.StartPosYInit; }

void AddResultNodes(SResultTreeNode& parent, const SOption& options, const SNodeData& node, double beamEnergy_eV)
{
    const std::size_t c = static_cast<std::size_t>(node.ConfigurationIndex);
    const SOptionResultDistribution& distribution = options.m_resultDistribution[c];
    const SOptionSimulation& simulation = options.m_simulation[c];

    if (options.m_resultTrajectory[c].DisplayTrajectory)
        AddLeaf(AddGroup(parent, "Trajectory"), "Interaction Volume", node, 0);

    const char* const planes[] = {"Depth", "Radial", "Lat X", "Lat Y"};
    if (distribution.ComputeBSEDistribution) {
        SResultTreeNode& bse = AddGroup(parent, "BSE");
        const char* const leaves[] = {"Depth", "Radial", "Lat X", "Lat Y", "Energy", "Angular"};
        for (int i = 0; i < 6; ++i)
            AddLeaf(bse, leaves[i], node, 5 + i);
    }
    if (distribution.ComputeElectronDistribution) {
        SResultTreeNode& absorbed = AddGroup(parent, "Abs Electron");
        for (int i = 0; i < 4; ++i)
            AddLeaf(absorbed, planes[i], node, 1 + i);
    }
    if (distribution.ComputeEnergyLossDistribution) {
        SResultTreeNode& loss = AddGroup(parent, "Energy Loss");
        const bool field = options.m_electricField[c].ComputeElectricField.m_value;
        for (int i = 0; i < 4; ++i) {
            SResultTreeNode& plane = AddGroup(loss, planes[i]);
            const int first = 11 + 3 * i;
            AddLeaf(plane, "Total", node, first);
            if (field) {
                AddLeaf(plane, "Bethe", node, first + 1);
                AddLeaf(plane, "Electric", node, first + 2);
            }
        }
    }
    if (simulation.XRayCompute) {
        SResultTreeNode& xray = AddGroup(parent, "X-Ray");
        const SOptionSpecimen& specimen = options.m_specimen[c];
        if (simulation.XRayComputeCharacteristic) {
            AddElementGroups(xray, "PRZ Curves", specimen, node, beamEnergy_eV, 23);
            AddLeaf(xray, "Intensity", node, 33);
        }
        if (simulation.XRayComputeCharacteristic || simulation.XRayComputeBackground)
            AddLeaf(xray, "Spectrum", node, 32);
        if (simulation.XRayComputeCharacteristic)
            AddElementGroups(xray, "Lines", specimen, node, beamEnergy_eV, 34);
    }
}

namespace {

// What a tree is built from, and whether its groups below the top level are
// deferred.
struct STreeBuild {
    const SOption& options;
    char separator;
    bool deferred;
};

// The run index of the first run point of configuration c.
std::int32_t FirstRun(const SOption& options, std::int32_t c)
{
    std::int32_t run = 0;
    for (std::int32_t d = 0; d < c; ++d) {
        const SOptionSimulation& s = options.m_simulation[static_cast<std::size_t>(d)];
        run += AtLeastOne(s.NbStepEnergy) * AtLeastOne(s.NbStepPosXInit) * AtLeastOne(s.NbStepPosYInit);
    }
    return run;
}

// The results of the run point at place (level 3).
void AddRunPoint(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place)
{
    const SOptionSimulation& s = build.options.m_simulation[static_cast<std::size_t>(place.m_configuration)];
    const int nbX = AtLeastOne(s.NbStepPosXInit);
    const int nbY = AtLeastOne(s.NbStepPosYInit);
    SNodeData node;
    node.RunIndex =
        FirstRun(build.options, place.m_configuration) + (place.m_energy * nbX + place.m_x) * nbY + place.m_y;
    node.ConfigurationIndex = place.m_configuration;
    node.EnergyIndex = place.m_energy;
    node.XIndex = place.m_x;
    node.YIndex = place.m_y;
    AddResultNodes(parent, build.options, node, StepEnergy_keV(s, place.m_energy) * 1000.0);
}

void AddChildrenAt(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place);

// The group of place below parent: deferred, or with its children.
void AddGroupAt(SResultTreeNode& parent, const std::string& text, const STreeBuild& build,
                const SResultTreePlace& place)
{
    SResultTreeNode& group = AddGroup(parent, text);
    if (build.deferred)
        group.m_deferred = place;
    else
        AddChildrenAt(group, build, place);
}

// One beam position's axis of the tree: the index of a place it sets, its
// step count, whether it is scanned, its value at a step and its unit.
struct SPositionAxis {
    std::int32_t SResultTreePlace::*index;
    std::int32_t steps;
    bool scanned;
    double (*positionOf)(const SOptionSimulation&, int);
    const char* unit;
};

// The steps of a beam position below parent: a group each where the position
// is scanned, the children of each step in parent's place where it is not.
void AddPositionSteps(SResultTreeNode& parent, const STreeBuild& build, SResultTreePlace next,
                      const SPositionAxis& axis)
{
    const SOptionSimulation& s = build.options.m_simulation[static_cast<std::size_t>(next.m_configuration)];
    std::int32_t& index = next.*axis.index;
    for (index = 0; index < AtLeastOne(axis.steps); ++index) {
        if (axis.scanned)
            AddGroupAt(parent, GeneralNumberText(axis.positionOf(s, index), build.separator) + axis.unit, build,
                       next);
        else
            AddChildrenAt(parent, build, next);
    }
}

// The children of the group at place: the steps of the next level (without
// a group of their own where that position is not scanned), or the run
// point's results.
void AddChildrenAt(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place)
{
    const SOptionSimulation& s = build.options.m_simulation[static_cast<std::size_t>(place.m_configuration)];
    const char separator = build.separator;
    SResultTreePlace next = place;
    next.m_level = place.m_level + 1;
    switch (place.m_level) {
    case 0:
        for (next.m_energy = 0; next.m_energy < AtLeastOne(s.NbStepEnergy); ++next.m_energy)
            AddGroupAt(parent, GeneralNumberText(StepEnergy_keV(s, next.m_energy), separator) + " keV", build, next);
        break;
    case 1:
        AddPositionSteps(parent, build, next,
                         {&SResultTreePlace::m_x, s.NbStepPosXInit, s.MultiPosXInit, StepPositionX_nm, " nm (X)"});
        break;
    case 2:
        AddPositionSteps(parent, build, next,
                         {&SResultTreePlace::m_y, s.NbStepPosYInit, s.MultiPosYInit, StepPositionY_nm, " nm (Y)"});
        break;
    default: AddRunPoint(parent, build, place); break;
    }
}

double CountNodes(const std::vector<SResultTreeNode>& nodes)
{
    double count = 0.0;
    for (const SResultTreeNode& node : nodes)
        count += 1.0 + CountNodes(node.m_children);
    return count;
}

// The nodes of the whole tree, the branch of each run point counted at the
// first or the last energy of its series, whichever shows more lines.
double TreeNodes(const SOption& options)
{
    double total = 0.0;
    for (std::int32_t c = 0; c < options.m_count; ++c) {
        const SOptionSimulation& s = options.m_simulation[static_cast<std::size_t>(c)];
        double branch = 0.0;
        for (const int k : {0, AtLeastOne(s.NbStepEnergy) - 1}) {
            SResultTreeNode scratch;
            AddResultNodes(scratch, options, SNodeData{}, StepEnergy_keV(s, k) * 1000.0);
            branch = std::max(branch, CountNodes(scratch.m_children));
        }
        const double y = s.MultiPosYInit ? 1.0 : 0.0;
        const double x = s.MultiPosXInit ? 1.0 : 0.0;
        const double perX = x + AtLeastOne(s.NbStepPosYInit) * (y + branch);
        total += (options.m_count >= 2 ? 1.0 : 0.0)
                 + AtLeastOne(s.NbStepEnergy) * (1.0 + AtLeastOne(s.NbStepPosXInit) * perX);
    }
    return total;
}

}  // namespace

std::vector<SResultTreeNode> BuildResultTree(const SOption& options, char separator, double wholeTreeNodes)
{
    const STreeBuild build{options, separator, TreeNodes(options) > wholeTreeNodes};
    SResultTreeNode root;
    for (std::int32_t c = 0; c < options.m_count; ++c) {
        const SResultTreePlace place{0, c, -1, -1, -1};
        if (options.m_count >= 2)
            AddGroupAt(root, options.m_general[static_cast<std::size_t>(c)].GetFileName(), build, place);
        else
            AddChildrenAt(root, build, place);
    }
    return std::move(root.m_children);
}

std::vector<SResultTreeNode> ResultTreeChildren(const SOption& options, const SResultTreePlace& place,
                                                char separator)
{
    SResultTreeNode parent;
    if (place.m_configuration >= 0 && place.m_configuration < options.m_count)
        AddChildrenAt(parent, STreeBuild{options, separator, true}, place);
    return std::move(parent.m_children);
}

std::string ResultWindowCaption(const SOption& options, const SNodeData& node, char separator)
{
    if (node.ConfigurationIndex < 0 || node.ConfigurationIndex >= options.m_count)
        return {};
    const std::size_t c = static_cast<std::size_t>(node.ConfigurationIndex);
    const SOptionSimulation& s = options.m_simulation[c];
    std::string caption = "(";
    if (options.m_count >= 2)
        caption += options.m_general[c].GetFileName() + ", ";
    caption += "Energy: " + GeneralNumberText(StepEnergy_keV(s, node.EnergyIndex), separator) + "keV";
    if (s.MultiPosXInit)
        caption += "X: " + GeneralNumberText(StepPositionX_nm(s, node.XIndex), separator) + "nm";
    if (s.MultiPosYInit)
        caption += "Y: " + GeneralNumberText(StepPositionY_nm(s, node.YIndex), separator) + "nm";
    return caption + ")";
}
