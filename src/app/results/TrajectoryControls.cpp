/*
 * Switches the main window's trajectory tool panel, plane selector, two buttons and Trajectory
 * menu together.
 */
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

// Showing also makes the menu visible, while hiding touches only the panel.
void ShowTrajectoryControls(TFMain& main)
{
    main.pnlbttnTrajectory->show();
    main.Trajectory1->menuAction()->setVisible(true);
}

void HideTrajectoryPanel(TFMain& main)
{
    main.pnlbttnTrajectory->hide();
}
