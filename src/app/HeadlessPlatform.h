#pragma once

#include <string>

// The Qt platform plug-in for a process that may have no display. A batch from
// the command line runs the same window as the desktop program; on a machine
// without a display server (no DISPLAY and no WAYLAND_DISPLAY) Qt would refuse
// to start, so the offscreen platform is chosen instead. Must run before the
// application object exists. A platform the user chose (QT_QPA_PLATFORM) is
// kept. Returns the platform set, or "" when nothing was changed.
std::string ChooseHeadlessPlatform();
