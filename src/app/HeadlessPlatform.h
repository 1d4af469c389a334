#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The Qt platform plug-in for a process that may have no display. A batch from
// the command line runs the same window as the desktop program; where no
// platform Qt would try can run (its display does not answer, or Qt cannot
// load it), Qt would end the process as it starts (abort) or wait for ever,
// so the offscreen platform is chosen instead. Must run before the
// application object exists, and before any thread.

// How the display servers are asked and whether Qt starts a platform
// (DisplayProbe.h); tests put in their own.
struct SDisplayProbes {
    bool (*xAnswers)(const char* display);
    bool (*waylandAnswers)(const char* display);
    bool (*platformStarts)(const char* platform);
};

// The probes that ask the servers and Qt.
SDisplayProbes RealDisplayProbes();

struct SPlatformChoice {
    // The platform set into QT_QPA_PLATFORM, "" when nothing was changed.
    std::string m_platform;
    // When no platform with a display can run: the displays asked that did
    // not answer, as the variables name them ("DISPLAY=:99", "DISPLAY (not
    // set)", joined by " and "); else "".
    std::string m_silent;
    // When no platform with a display can run: the platforms whose display
    // answered, or that need none, but that Qt cannot load, as
    // QT_QPA_PLATFORM names them without their options ("bogus", "wayland");
    // else none.
    std::vector<std::string> m_notLoaded;
};

// The platforms Qt would try, in its order: those of QT_QPA_PLATFORM (a ";"
// list) when set; else Qt's own choice on Linux: wayland where
// WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then xcb where
// DISPLAY is set (Qt's xcb cannot connect without it). With none of these:
// offscreen, silently. Otherwise each is tried in turn until one can run:
// its display server answers (xcb, wayland ...), and Qt starts it (every
// platform but offscreen). The first one is left to Qt as it stands; one
// reached past others is set into QT_QPA_PLATFORM, so that Qt does not wait
// on those. When none can run, or offscreen alone past the others, a batch
// takes the offscreen platform, and the window (batch false) is left as it
// stands: the caller must not start it.
SPlatformChoice ChooseHeadlessPlatform(bool batch, const SDisplayProbes& probes);

// What the window says when it cannot open: it needs a display, and a batch
// runs without one.
extern const char* const WindowNeedsDisplayText;

// ChooseHeadlessPlatform with the real probes, telling errors in one line
// why a batch runs offscreen, past a display named. False when the window
// was asked for (batch false) and no platform with a display can run: the
// program ends then.
bool PrepareHeadlessPlatform(bool batch, std::ostream& errors);
