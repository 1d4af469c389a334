#pragma once

#include "CShotContext.h"

// The X-ray and trajectory windows after a real copper run with X-rays on.
SShotScene PhiRhoZCopperKa1(CShotContext& shot);
SShotScene Spectrum(CShotContext& shot);
SShotScene SpectrumLineCopperKa1(CShotContext& shot);
SShotScene Intensity(CShotContext& shot);
SShotScene TrajectoryXZ(CShotContext& shot);
SShotScene TrajectoryXY(CShotContext& shot);
// The main window with a trajectory window open: its trajectory panel and menu.
SShotScene MainWithTrajectory(CShotContext& shot);
SShotScene ManualScale(CShotContext& shot);
// A copper line scan at X = 0 and +2000 nm: the trajectories and the
// lateral and radial energy-loss charts of the run point at +2000 nm, each
// laid out around its beam.
SShotScene ScanTrajectoryAt2000(CShotContext& shot);
SShotScene ScanEnergyLossLatXAt2000(CShotContext& shot);
SShotScene ScanEnergyLossRadialAt2000(CShotContext& shot);
