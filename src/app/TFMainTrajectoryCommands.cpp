// The trajectory commands of the main window, on the active trajectory window.

#include "app/TFMain.h"

void TFMain::spdbttnTrajectoryAutoScaleClick()
{
}

void TFMain::spdbttnTrajectoryScaleClick()
{
}

void TFMain::XZPlane1Click()
{
}

void TFMain::YZPlane1Click()
{
}

void TFMain::XYPlane1Click()
{
}

void TFMain::cmbbxTrajectoryPlaneChange()
{
}
