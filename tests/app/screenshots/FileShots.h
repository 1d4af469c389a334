#pragma once

#include "CShotContext.h"

// Scenes of the file commands, the result tree and the distribution chart.
SShotScene OpenDialog(CShotContext& shot);
SShotScene TreeTwoConfigurations(CShotContext& shot);
// An opened simulation file that declares a million run points, unfolded to one.
SShotScene TreeDeclaredMap(CShotContext& shot);
// An opened simulation file that declares a million energies, in ranges.
SShotScene TreeDeclaredEnergies(CShotContext& shot);
SShotScene ChartBSEDepth(CShotContext& shot);
SShotScene ChartBSEDepthLog(CShotContext& shot);
// An opened simulation file with its Graphic menu open on a result window.
SShotScene SimulationFileGraphicMenu(CShotContext& shot);
