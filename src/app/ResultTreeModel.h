#pragma once

#include "data/SNodeData.h"
#include "options/SOption.h"

#include <optional>
#include <string>
#include <vector>

// One node of the result tree: its text, its children and, for a leaf that
// names a result, the node key the result windows are opened by.
struct SResultTreeNode {
    std::string m_text;
    std::optional<SNodeData> m_node;
    std::vector<SResultTreeNode> m_children;
};

// The result tree of an option set: a node per configuration (only with two
// or more), per energy step, per beam X and Y step (only when that position
// is scanned), and below each run point a group per kind of result its
// options switch on, down to one leaf per result window. Run points are
// numbered over all configurations in the order configuration, energy, X, Y,
// as the worker runs them; a step count below 1 counts as 1. Numbers use
// decimalSeparator. Returns the top-level nodes.
std::vector<SResultTreeNode> BuildResultTree(const SOption& options, char decimalSeparator = '.');

// The groups and leaves of one run point: node holds its run, configuration,
// energy, X and Y indices.
void AddResultNodes(SResultTreeNode& parent, const SOption& options, const SNodeData& node, double beamEnergy_eV);

// The caption of the window of a node, from the options at this moment:
// "(" [name ", " with two or more configurations] "Energy: " E "keV"
// ["X: " x "nm" when X is scanned] ["Y: " y "nm" when Y is scanned] ")",
// the pieces with no separator, e.g. "(Energy: 15keVX: 100nmY: 0nm)". Empty
// when the node's configuration is not in the options.
std::string ResultWindowCaption(const SOption& options, const SNodeData& node, char decimalSeparator = '.');

// Energy of step k of a configuration, keV; beam X and Y of steps i and j, nm.
double StepEnergy_keV(const SOptionSimulation& simulation, int k);
double StepPositionX_nm(const SOptionSimulation& simulation, int i);
double StepPositionY_nm(const SOptionSimulation& simulation, int j);
