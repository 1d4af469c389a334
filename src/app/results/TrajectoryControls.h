#pragma once

class TFMain;

// The main window's trajectory controls: the tool panel, its plane selector
// and two buttons, and the Trajectory menu. Enabled while a trajectory window
// is the active result window, disabled while another one is.
void SetTrajectoryControlsEnabled(TFMain& main, bool enabled);

// Shows the tool panel and the Trajectory menu (a trajectory window is shown).
void ShowTrajectoryControls(TFMain& main);

// Hides the tool panel; the menu stays.
void HideTrajectoryPanel(TFMain& main);
