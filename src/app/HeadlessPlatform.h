#pragma once

#include <iosfwd>
#include <string>

// The Qt platform plug-in for a process that may have no display. A batch from
// the command line runs the same window as the desktop program; where no
// display server answers, Qt would end the process as it starts (abort), so
// the offscreen platform is chosen instead. Must run before the application
// object exists.

// How the display servers are asked (DisplayProbe.h); tests put in their own.
struct SDisplayProbes {
    bool (*xAnswers)(const char* display);
    bool (*waylandAnswers)(const char* display);
};

// The probes that ask the servers.
SDisplayProbes RealDisplayProbes();

struct SPlatformChoice {
    // The platform set into QT_QPA_PLATFORM, "" when nothing was changed.
    std::string m_platform;
    // The displays asked that did not answer, as the variables name them
    // ("DISPLAY=:99", "DISPLAY (not set)", joined by " and "); "" when one
    // answered or none was asked.
    std::string m_silent;
};

// Without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM: offscreen, silently.
// Otherwise the display servers of the platforms Qt would try (those of
// QT_QPA_PLATFORM, a ";" list, when set; else those the display variables
// name) are asked; a platform that needs no server (offscreen, vnc ...)
// counts as answering. When none answers, a batch takes the offscreen
// platform, and the window (batch false) is left as it stands: the caller
// must not start it.
SPlatformChoice ChooseHeadlessPlatform(bool batch, const SDisplayProbes& probes);

// What the window says when it cannot open: it needs a display, and a batch
// runs without one.
extern const char* const WindowNeedsDisplayText;

// ChooseHeadlessPlatform with the real probes, telling errors what became of
// a display that does not answer. False when the window was asked for
// (batch false) and no display answers: the program ends then.
bool PrepareHeadlessPlatform(bool batch, std::ostream& errors);
