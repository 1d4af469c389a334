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

std::vector<SResultTreeNode> BuildResultTree(const SOption& options, char separator)
{
    std::vector<SResultTreeNode> top;
    SResultTreeNode root;
    std::int32_t run = 0;
    const bool named = options.m_count >= 2;
    for (std::int32_t c = 0; c < options.m_count; ++c) {
        const std::size_t ci = static_cast<std::size_t>(c);
        const SOptionSimulation& s = options.m_simulation[ci];
        SResultTreeNode* configuration = &root;
        if (named)
            configuration = &AddGroup(root, options.m_general[ci].GetFileName());
        for (int k = 0; k < AtLeastOne(s.NbStepEnergy); ++k) {
            const double energy_keV = StepEnergy_keV(s, k);
            SResultTreeNode& energy = AddGroup(*configuration, GeneralNumberText(energy_keV, separator) + " keV");
            for (int i = 0; i < AtLeastOne(s.NbStepPosXInit); ++i) {
                SResultTreeNode* x = &energy;
                if (s.MultiPosXInit)
                    x = &AddGroup(energy, GeneralNumberText(StepPositionX_nm(s, i), separator) + " nm (X)");
                for (int j = 0; j < AtLeastOne(s.NbStepPosYInit); ++j) {
                    SResultTreeNode* y = x;
                    if (s.MultiPosYInit)
                        y = &AddGroup(*x, GeneralNumberText(StepPositionY_nm(s, j), separator) + " nm (Y)");
                    SNodeData node;
                    node.RunIndex = run++;
                    node.ConfigurationIndex = c;
                    node.EnergyIndex = k;
                    node.XIndex = i;
                    node.YIndex = j;
                    AddResultNodes(*y, options, node, energy_keV * 1000.0);
                }
            }
        }
    }
    return std::move(root.m_children);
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
