#include "app/results/TrajectoryControls.h"

#include "app/TFMain.h"

#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void SetTrajectoryControlsEnabled(TFMain& main, bool enabled)
{
    main.pnlbttnTrajectory->setEnabled(enabled);
    main.cmbbxTrajectoryPlane->setEnabled(enabled);
    main.spdbttnTrajectoryAutoScale->setEnabled(enabled);
    main.spdbttnTrajectoryScale->setEnabled(enabled);
    main.Trajectory1->menuAction()->setEnabled(enabled);
}

void SetTrajectoryPanelVisible(TFMain& main, bool visible)
{
    main.pnlbttnTrajectory->setVisible(visible);
}

void ShowTrajectoryMenu(TFMain& main)
{
    main.Trajectory1->menuAction()->setVisible(true);
}
