#pragma once

#include "data/SNodeData.h"
#include "options/SOption.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a group node of the result tree lies: its configuration and the
// energy, X and Y steps above it (-1 below the node's own level), and the
// level whose children it holds: 0 a configuration's energies, 1 an energy's
// X steps, 2 an X step's Y steps, 3 a run point's results. A range group
// holds the steps m_first to m_last of its level alone (-1 for every step).
struct SResultTreePlace {
    std::int32_t m_level = 0;
    std::int32_t m_configuration = 0;
    std::int32_t m_energy = -1;
    std::int32_t m_x = -1;
    std::int32_t m_y = -1;
    std::int32_t m_first = -1;
    std::int32_t m_last = -1;
};

// One node of the result tree: its text, its children and, for a leaf that
// names a result, the node key the result windows are opened by. A group
// whose children are built only when it is unfolded holds its place in
// m_deferred and no children yet (ResultTreeChildren builds them).
struct SResultTreeNode {
    std::string m_text;
    std::optional<SNodeData> m_node;
    std::vector<SResultTreeNode> m_children;
    std::optional<SResultTreePlace> m_deferred;
};

// The most nodes a result tree is built with whole; a larger one (a scan of
// a million run points, declared in a simulation file of a few hundred
// bytes) is built a level at a time as it is unfolded.
inline constexpr double WholeTreeNodes = 100000;

// The most items one level of the tree shows. A level of more steps is
// grouped in ranges ("20 – 1019 keV", then "1020 – 2019 keV" ...), ranges of
// ranges where these are too many; a beam position that is stepped but not
// scanned gets a node per step, as a scanned one, where its run points side
// by side would take more items than this.
inline constexpr std::int32_t LevelItems = 1000;

// The result tree of an option set: a node per configuration (only with two
// or more), per energy step, per beam X and Y step (only when that position
// is scanned, or when its run points side by side would take more than
// LevelItems items), and below each run point a group per kind of result its
// options switch on, down to one leaf per result window. A level of more
// than LevelItems steps is grouped in ranges. Run points are numbered over
// all configurations in the order configuration, energy, X, Y, as the worker
// runs them; a step count below 1 counts as 1. Numbers use decimalSeparator.
// Returns the top-level nodes: the whole tree when it has at most
// wholeTreeNodes nodes, else the top level alone, each of its groups
// deferred.
std::vector<SResultTreeNode> BuildResultTree(const SOption& options, char decimalSeparator = '.',
                                             double wholeTreeNodes = WholeTreeNodes);

// The children of the deferred group at place, each of their groups
// deferred in turn: at most LevelItems items, the results of a run point
// counted in, unless those of one run point alone take more.
std::vector<SResultTreeNode> ResultTreeChildren(const SOption& options, const SResultTreePlace& place,
                                                char decimalSeparator = '.');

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
