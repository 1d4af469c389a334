#pragma once

// Whether a display server answers, asked the way Qt's platform plug-ins ask
// it, before the application object exists: Qt ends the process (abort) when
// the platform it was given cannot connect, so the question has to be asked
// first.

// An X server at the display name (the form of DISPLAY, ":0",
// "host:1.0"): connects with the X protocol library, authorisation
// included, and disconnects. False for an empty name, or when the library
// cannot be loaded (no X platform could run then either).
bool XDisplayAnswers(const char* display);

// A Wayland compositor at the display name (the form of WAYLAND_DISPLAY,
// "wayland-0", relative to XDG_RUNTIME_DIR, or an absolute socket path):
// connects to its socket and closes it. False for an empty name.
bool WaylandDisplayAnswers(const char* display);
