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
