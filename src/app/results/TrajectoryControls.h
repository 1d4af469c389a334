#pragma once

class TFMain;

// The main window's trajectory controls: the tool panel, its plane selector
// and two buttons, and the Trajectory menu. Enabled while a trajectory window
// is the active result window, disabled while another one is.
void SetTrajectoryControlsEnabled(TFMain& main, bool enabled);

// Shows or hides the tool panel.
void SetTrajectoryPanelVisible(TFMain& main, bool visible);

// Shows the Trajectory menu (a trajectory window is shown); it stays shown.
void ShowTrajectoryMenu(TFMain& main);
