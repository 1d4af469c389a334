/*
 * Decides, before Qt starts, which platform plug-in the process can use. PlatformsTried lists the
 * entries Qt would try. STried asks each entry's display through the given probes, checks whether
 * its plug-in is installed and records why each one fails. ChooseHeadlessPlatform takes the first
 * entry that can run and writes QT_QPA_PLATFORM when that entry is not the first.
 * PrepareHeadlessPlatform turns the recorded failures into one message and tells the caller
 * whether the program may go on.
 */
#include "app/HeadlessPlatform.h"

#include "app/DisplayProbe.h"
#include "app/PlatformPlugins.h"
#include "platform/PrintableText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string_view>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// "DISPLAY=:99", or "DISPLAY (not set)".
std::string Described(const char* name)
{
    if (!IsSet(name))
        return std::string(name) + " (not set)";
    return std::string(name) + "=" + PrintableName(std::getenv(name));
}

// The Wayland display a client connects to: WAYLAND_DISPLAY, else the
// library's default.
const char* WaylandName() { return IsSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "wayland-0"; }

// A platform entry's name, without its options (after ":").
std::string_view PlatformName(std::string_view entry) { return entry.substr(0, entry.find(':')); }

// The name as Qt compares it: in small letters.
std::string Lowered(std::string_view name)
{
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return lowered;
}

bool IsOffscreen(std::string_view entry) { return Lowered(PlatformName(entry)) == "offscreen"; }

// The entries of QT_QPA_PLATFORM, in the order Qt tries them; else those of
// Qt's own choice.
std::vector<std::string> PlatformsTried()
{
    std::vector<std::string> platforms;
    if (IsSet("QT_QPA_PLATFORM")) {
        std::string_view list = std::getenv("QT_QPA_PLATFORM");
        // Splits on ';' and drops empty entries. "xcb;;offscreen" gives xcb and offscreen, and a
        // trailing ';' leaves an empty rest, which ends the loop.
        while (!list.empty()) {
            const std::size_t end = list.find(';');
            if (end != 0)
                platforms.emplace_back(list.substr(0, end));
            list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        }
        return platforms;
    }
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (IsSet("WAYLAND_DISPLAY") || (session != nullptr && std::string_view(session) == "wayland"))
        platforms.emplace_back("wayland");
    if (IsSet("DISPLAY"))
        platforms.emplace_back("xcb");
    return platforms;
}

void AddOnce(std::vector<std::string>& list, std::string entry)
{
    // Keeps each reason once when several entries share a display. "xcb;xcb:opt" reports DISPLAY
    // only once.
    if (std::find(list.begin(), list.end(), entry) == list.end())
        list.push_back(std::move(entry));
}

// The platforms tried that cannot run, and why.
struct STried {
    std::vector<std::string> m_silent;
    std::vector<std::string> m_notLoaded;

    bool DisplayAnswers(std::string_view name, const SDisplayProbes& probes)
    {
        // Only xcb and names starting with wayland have a display asked. Any other name counts as
        // answering and goes on to the plug-in check.
        if (name == "xcb" && !probes.xAnswers(std::getenv("DISPLAY")))
            AddOnce(m_silent, Described("DISPLAY"));
        else if (name.starts_with("wayland") && !probes.waylandAnswers(WaylandName()))
            AddOnce(m_silent, Described("WAYLAND_DISPLAY"));
        else
            return true;
        return false;
    }

    // Whether the platform can run: its display answers, and Qt has a
    // plug-in for it.
    bool CanRun(const std::string& entry, const SDisplayProbes& probes)
    {
        if (IsOffscreen(entry))
            return true;
        // The display is asked with the lowered name, as Qt compares it, but the plug-in is looked
        // up and reported by the name as written.
        if (!DisplayAnswers(Lowered(PlatformName(entry)), probes))
            return false;
        if (probes.platformInstalled(PlatformName(entry)))
            return true;
        AddOnce(m_notLoaded, PrintableName(PlatformName(entry)));
        return false;
    }
};

// The items, each between the quotes, joined by " and ".
std::string Joined(const std::vector<std::string>& items, const char* quote)
{
    // quote wraps each item. Joined({"a", "b"}, "\"") gives "a" and "b" in quotes, joined by " and
    // ".
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : " and ") + (quote + item + quote);
    return joined;
}

// "The Qt platform plug-in "bogus" cannot be loaded", "No display answers
// at DISPLAY=:99", or both.
std::string WhyNoDisplay(const SPlatformChoice& choice)
{
    std::string why = choice.m_silent.empty() ? "" : "No display answers at " + choice.m_silent;
    if (choice.m_notLoaded.empty())
        return why;
    // With both lists filled, for example a silent DISPLAY=:99 and one plug-in bogus, the result
    // is: No display answers at DISPLAY=:99; the Qt platform plug-in "bogus" cannot be loaded.
    why += why.empty() ? "The" : "; the";
    why += choice.m_notLoaded.size() == 1 ? " Qt platform plug-in " : " Qt platform plug-ins ";
    return why + Joined(choice.m_notLoaded, "\"") + " cannot be loaded";
}

}  // namespace

const char* const WindowNeedsDisplayText =
    "Korvalis needs a display for its window. Without one, run a batch by naming its configuration files:\n"
    "  korvalis file.kvc ...\n";

SDisplayProbes RealDisplayProbes() { return {XDisplayAnswers, WaylandDisplayAnswers, PlatformPluginInstalled}; }

std::string FirstPlatformTried()
{
    const std::vector<std::string> platforms = PlatformsTried();
    return platforms.empty() ? std::string() : Lowered(PlatformName(platforms.front()));
}

std::string DisplayOfPlatform(std::string_view platform)
{
    if (platform == "xcb")
        return Described("DISPLAY");
    if (platform.starts_with("wayland"))
        return Described("WAYLAND_DISPLAY");
    return "the Qt platform \"" + PrintableName(platform) + "\"";
}

SPlatformChoice ChooseHeadlessPlatform(bool batch, const SDisplayProbes& probes)
{
    const std::vector<std::string> platforms = PlatformsTried();
    STried tried;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        if (!tried.CanRun(platforms[i], probes))
            continue;
        // The first entry that can run is left to Qt unchanged, with an empty choice and nothing
        // set, since Qt tries it first anyway.
        if (i == 0)
            return {};
        // Offscreen reached past entries that failed is handled below, so the failures are still
        // reported and only a batch takes it.
        if (IsOffscreen(platforms[i]))
            break;
        // A later entry is written into QT_QPA_PLATFORM so that Qt starts it directly and does not
        // wait on the entries before it. With "wayland;xcb" and a silent Wayland, the value
        // becomes "xcb".
        setenv("QT_QPA_PLATFORM", platforms[i].c_str(), 1);
        return {platforms[i], {}, {}};
    }
    SPlatformChoice choice{{}, Joined(tried.m_silent, ""), tried.m_notLoaded};
    // With no entries at all, offscreen is set even for the window, and both failure lists stay
    // empty. PrepareHeadlessPlatform then finds no reason to stop and lets the window go on.
    if (batch || platforms.empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        choice.m_platform = "offscreen";
    }
    return choice;
}

bool PrepareHeadlessPlatform(bool batch, std::ostream& errors)
{
    const SPlatformChoice choice = ChooseHeadlessPlatform(batch, RealDisplayProbes());
    const std::string why = WhyNoDisplay(choice);
    // An empty reason means either an entry with a display can run or there was nothing to try, so
    // nothing is printed.
    if (why.empty())
        return true;
    if (batch) {
        errors << why << "; the batch runs offscreen, without a window." << std::endl;
        return true;
    }
    errors << why << ". " << WindowNeedsDisplayText << std::flush;
    return false;
}
