#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The Qt platform plug-in for a process that may have no display. A batch from
// the command line runs the same window as the desktop program; where no
// platform Qt would try can run (its display does not answer, or Qt cannot
// load it), Qt would end the process as it starts (abort) or wait for ever,
// so the offscreen platform is chosen instead. Must run before the
// application object exists, and before any thread.

// How the display servers are asked (DisplayProbe.h) and whether Qt has a
// plug-in for a platform (PlatformPlugins.h); tests put in their own.
struct SDisplayProbes {
    bool (*xAnswers)(const char* display);
    bool (*waylandAnswers)(const char* display);
    bool (*platformInstalled)(std::string_view platform);
};

// The probes that ask the servers and look for Qt's plug-ins.
SDisplayProbes RealDisplayProbes();

struct SPlatformChoice {
    // The platform set into QT_QPA_PLATFORM, "" when nothing was changed.
    std::string m_platform;
    // When no platform with a display can run: the displays asked that did
    // not answer, as the variables name them ("DISPLAY=:99", "DISPLAY (not
    // set)", joined by " and "); else "".
    std::string m_silent;
    // When no platform with a display can run: the platforms whose display
    // answered, or that need none, but for which Qt has no plug-in, as
    // QT_QPA_PLATFORM names them without their options ("bogus", "wayland");
    // else none.
    std::vector<std::string> m_notLoaded;
};

// The platforms Qt would try, in its order: those of QT_QPA_PLATFORM (a ";"
// list) when set; else Qt's own choice on Linux: wayland where
// WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then xcb where
// DISPLAY is set (Qt's xcb cannot connect without it). With none of these:
// offscreen, silently. Otherwise each is tried in turn until one can run:
// its display server answers (xcb, wayland ...), and Qt has a plug-in for it
// (every platform but offscreen). Nothing is started: Qt starts the platform
// chosen once, for the program, however long that takes on a slow display,
// and where the plug-in found does not load or start after all, CPlatformStart
// takes over. The first one is left to Qt as it stands; one reached past
// others is set into QT_QPA_PLATFORM, so that Qt does not wait on those. When
// none can run, or offscreen alone past the others, a batch takes the
// offscreen platform, and the window (batch false) is left as it stands: the
// caller must not start it.
SPlatformChoice ChooseHeadlessPlatform(bool batch, const SDisplayProbes& probes);

// The platform Qt tries first, without its options and in small letters
// ("xcb", "offscreen"): the first entry of QT_QPA_PLATFORM, else of Qt's own
// choice; "" when there is none. After ChooseHeadlessPlatform, the platform
// chosen.
std::string FirstPlatformTried();

// The display a platform shows on, as its variable names it: "DISPLAY=:0"
// for xcb, "WAYLAND_DISPLAY=wayland-0" for wayland, "the Qt platform
// \"vnc\"" for any other.
std::string DisplayOfPlatform(std::string_view platform);

// What the window says when it cannot open: it needs a display, and a batch
// runs without one.
extern const char* const WindowNeedsDisplayText;

// ChooseHeadlessPlatform with the real probes, telling errors in one line
// why a batch runs offscreen, past a display named. False when the window
// was asked for (batch false) and no platform with a display can run: the
// program ends then.
bool PrepareHeadlessPlatform(bool batch, std::ostream& errors);
