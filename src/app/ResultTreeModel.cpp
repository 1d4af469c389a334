#include "app/ResultTreeModel.h"

#include "forms/NumberText.h"
#include "xray/CResultXRayHandle.h"
#include "xray/XRayLines.h"

#include <algorithm>

namespace {

int AtLeastOne(int count) { return std::max(count, 1); }

SResultTreeNode& AddGroup(SResultTreeNode& parent, const std::string& text)
{
    parent.m_children.push_back({text, std::nullopt, {}, std::nullopt});
    return parent.m_children.back();
}

void AddLeaf(SResultTreeNode& parent, const std::string& text, SNodeData node, int type)
{
    node.NodeType = static_cast<std::uint8_t>(type);
    parent.m_children.push_back({text, node, {}, std::nullopt});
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

// The width of the ranges a level of span steps is grouped in: 1 (no ranges)
// up to LevelItems steps, else the least power of LevelItems that leaves at
// most LevelItems ranges.
std::int64_t RangeWidth(std::int64_t span)
{
    std::int64_t width = 1;
    while ((span + width - 1) / width > LevelItems)
        width *= LevelItems;
    return width;
}

// The range groups of a level of steps, the ranges of ranges among them.
double RangeNodes(std::int64_t steps)
{
    double nodes = 0.0;
    for (std::int64_t width = RangeWidth(steps); width > 1; width /= LevelItems)
        nodes += static_cast<double>((steps + width - 1) / width);
    return nodes;
}

// How one level of a configuration's tree lays out its steps: their count
// (at least one); whether each step gets a node of its own, else the level
// below hangs in its parent's place once per step; the items that building
// the level adds below its parent, a run point's results counted in, and
// whether they are range groups; the nodes of its whole branch below one
// parent.
struct SLevelShape {
    std::int32_t steps = 1;
    bool grouped = false;
    double items = 0.0;
    bool ranged = false;
    double nodes = 0.0;
};

// The shape of a level of count steps, scanned or not, above the level
// below. Steps that are not scanned get nodes of their own only where more
// than one of them would put more than LevelItems items, or ranges, side by
// side.
SLevelShape LevelShape(std::int32_t count, bool scanned, const SLevelShape& below)
{
    SLevelShape shape;
    shape.steps = AtLeastOne(count);
    const double steps = shape.steps;
    shape.grouped = scanned || (shape.steps > 1 && (steps * below.items > LevelItems || below.ranged));
    if (shape.grouped) {
        const std::int64_t width = RangeWidth(shape.steps);
        shape.items = static_cast<double>((shape.steps + width - 1) / width);
        shape.ranged = width > 1;
        shape.nodes = steps * (1.0 + below.nodes) + RangeNodes(shape.steps);
    } else {
        shape.items = steps * below.items;
        shape.ranged = below.ranged;
        shape.nodes = steps * below.nodes;
    }
    return shape;
}

double CountNodes(const std::vector<SResultTreeNode>& nodes)
{
    double count = 0.0;
    for (const SResultTreeNode& node : nodes)
        count += 1.0 + CountNodes(node.m_children);
    return count;
}

// The nodes of a run point's results in configuration c, counted at the
// first or the last energy of its series, whichever shows more lines.
double RunPointNodes(const SOption& options, std::int32_t c)
{
    const SOptionSimulation& s = options.m_simulation[static_cast<std::size_t>(c)];
    double nodes = 0.0;
    for (const int k : {0, AtLeastOne(s.NbStepEnergy) - 1}) {
        SResultTreeNode scratch;
        SNodeData node;
        node.ConfigurationIndex = c;
        AddResultNodes(scratch, options, node, StepEnergy_keV(s, k) * 1000.0);
        nodes = std::max(nodes, CountNodes(scratch.m_children));
    }
    return nodes;
}

// The levels of a configuration's tree, from its run points' results up.
struct SConfigurationShape {
    SLevelShape results;
    SLevelShape y;
    SLevelShape x;
    SLevelShape energy;
};

SConfigurationShape ConfigurationShape(const SOption& options, std::int32_t c)
{
    const SOptionSimulation& s = options.m_simulation[static_cast<std::size_t>(c)];
    const double results = RunPointNodes(options, c);
    SConfigurationShape shape;
    shape.results = {1, false, results, false, results};
    shape.y = LevelShape(s.NbStepPosYInit, s.MultiPosYInit, shape.results);
    shape.x = LevelShape(s.NbStepPosXInit, s.MultiPosXInit, shape.y);
    shape.energy = LevelShape(s.NbStepEnergy, true, shape.x);
    return shape;
}

// What a tree is built from: the options, the shape of each configuration's
// tree, and whether its groups below the top level are deferred.
struct STreeBuild {
    const SOption& options;
    std::vector<SConfigurationShape> shapes;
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

// The axis of the steps of a level: the index of a place it sets, its value
// at a step and unit, the shape of its level, and the steps of it that a
// place holds (all, or those of its range).
struct SStepAxis {
    std::int32_t SResultTreePlace::*index;
    double (*valueOf)(const SOptionSimulation&, int);
    const char* unit;
    const SLevelShape* shape;
    std::int32_t first;
    std::int32_t last;
};

SStepAxis AxisAt(const STreeBuild& build, const SResultTreePlace& place)
{
    const SConfigurationShape& shape = build.shapes[static_cast<std::size_t>(place.m_configuration)];
    SStepAxis axis{&SResultTreePlace::m_y, StepPositionY_nm, " nm (Y)", &shape.y, 0, 0};
    if (place.m_level == 0)
        axis = {&SResultTreePlace::m_energy, StepEnergy_keV, " keV", &shape.energy, 0, 0};
    else if (place.m_level == 1)
        axis = {&SResultTreePlace::m_x, StepPositionX_nm, " nm (X)", &shape.x, 0, 0};
    const bool range = place.m_first >= 0;
    axis.first = range ? place.m_first : 0;
    axis.last = range ? place.m_last : axis.shape->steps - 1;
    return axis;
}

// The place of the level below place, its steps not yet set.
SResultTreePlace LevelBelow(const SResultTreePlace& place)
{
    SResultTreePlace next = place;
    next.m_level = place.m_level + 1;
    next.m_first = next.m_last = -1;
    return next;
}

// "20 – 1019 keV": the values of the first and the last step of a range;
// "1020 keV" for a range of one step.
std::string RangeText(const STreeBuild& build, const SResultTreePlace& range, const SStepAxis& axis)
{
    const SOptionSimulation& s = build.options.m_simulation[static_cast<std::size_t>(range.m_configuration)];
    const std::string first = GeneralNumberText(axis.valueOf(s, range.m_first), build.separator);
    if (range.m_first == range.m_last)
        return first + axis.unit;
    return first + " \u2013 " + GeneralNumberText(axis.valueOf(s, range.m_last), build.separator) + axis.unit;
}

// The steps of the axis in ranges, a range group each.
void AddRanges(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place,
               const SStepAxis& axis)
{
    const std::int64_t width = RangeWidth(std::int64_t{axis.last} - axis.first + 1);
    SResultTreePlace range = place;
    for (std::int64_t from = axis.first; from <= axis.last; from += width) {
        range.m_first = static_cast<std::int32_t>(from);
        range.m_last = static_cast<std::int32_t>(std::min<std::int64_t>(from + width - 1, axis.last));
        AddGroupAt(parent, RangeText(build, range, axis), build, range);
    }
}

// The steps of the axis, a group each.
void AddStepGroups(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place,
                   const SStepAxis& axis)
{
    const SOptionSimulation& s = build.options.m_simulation[static_cast<std::size_t>(place.m_configuration)];
    SResultTreePlace next = LevelBelow(place);
    std::int32_t& index = next.*axis.index;
    for (index = axis.first; index <= axis.last; ++index)
        AddGroupAt(parent, GeneralNumberText(axis.valueOf(s, index), build.separator) + axis.unit, build, next);
}

// The children of each step of the axis in parent's place; none to add when
// the level below adds no item.
void AddStepsInPlace(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place,
                     const SStepAxis& axis)
{
    if (axis.shape->items <= 0.0)
        return;
    SResultTreePlace next = LevelBelow(place);
    std::int32_t& index = next.*axis.index;
    for (index = axis.first; index <= axis.last; ++index)
        AddChildrenAt(parent, build, next);
}

// The children of the group at place: the steps of its level (in ranges
// where they are too many, without a group of their own where the level
// hangs in its parent's place), or the run point's results.
void AddChildrenAt(SResultTreeNode& parent, const STreeBuild& build, const SResultTreePlace& place)
{
    if (place.m_level >= 3) {
        AddRunPoint(parent, build, place);
        return;
    }
    const SStepAxis axis = AxisAt(build, place);
    if (!axis.shape->grouped)
        AddStepsInPlace(parent, build, place, axis);
    else if (RangeWidth(std::int64_t{axis.last} - axis.first + 1) > 1)
        AddRanges(parent, build, place, axis);
    else
        AddStepGroups(parent, build, place, axis);
}

std::vector<SConfigurationShape> ConfigurationShapes(const SOption& options)
{
    std::vector<SConfigurationShape> shapes;
    for (std::int32_t c = 0; c < options.m_count; ++c)
        shapes.push_back(ConfigurationShape(options, c));
    return shapes;
}

// The nodes of the whole tree.
double TreeNodes(const SOption& options, const std::vector<SConfigurationShape>& shapes)
{
    double total = 0.0;
    for (const SConfigurationShape& shape : shapes)
        total += (options.m_count >= 2 ? 1.0 : 0.0) + shape.energy.nodes;
    return total;
}

}  // namespace

std::vector<SResultTreeNode> BuildResultTree(const SOption& options, char separator, double wholeTreeNodes)
{
    STreeBuild build{options, ConfigurationShapes(options), separator, false};
    build.deferred = TreeNodes(options, build.shapes) > wholeTreeNodes;
    SResultTreeNode root;
    for (std::int32_t c = 0; c < options.m_count; ++c) {
        const SResultTreePlace place{0, c, -1, -1, -1, -1, -1};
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
        AddChildrenAt(parent, STreeBuild{options, ConfigurationShapes(options), separator, true}, place);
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
