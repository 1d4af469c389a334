#include "app/HeadlessPlatform.h"

#include "app/DisplayProbe.h"
#include "platform/PrintableText.h"

#include <cstdlib>
#include <ostream>
#include <string_view>
#include <vector>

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

// The displays asked and whether one answered.
struct SAsked {
    std::vector<std::string> m_silent;
    bool m_answered = false;

    void AskX(const SDisplayProbes& probes)
    {
        if (probes.xAnswers(std::getenv("DISPLAY")))
            m_answered = true;
        else
            m_silent.push_back(Described("DISPLAY"));
    }

    void AskWayland(const SDisplayProbes& probes)
    {
        if (probes.waylandAnswers(WaylandName()))
            m_answered = true;
        else
            m_silent.push_back(Described("WAYLAND_DISPLAY"));
    }

    std::string Silent() const
    {
        std::string joined;
        for (const std::string& display : m_silent)
            joined += (joined.empty() ? "" : " and ") + display;
        return joined;
    }
};

// The platforms of QT_QPA_PLATFORM, in the order Qt tries them; a name's
// options (after ":") are no part of it.
void AskPlatforms(std::string_view platforms, SAsked& asked, const SDisplayProbes& probes)
{
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        const std::string_view entry = platforms.substr(0, end);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name == "xcb")
            asked.AskX(probes);
        else if (name.substr(0, 7) == "wayland")
            asked.AskWayland(probes);
        else if (!name.empty())
            asked.m_answered = true;
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    }
}

}  // namespace

const char* const WindowNeedsDisplayText =
    "Korvalis needs a display for its window. Without one, run a batch by naming its configuration files:\n"
    "  korvalis file.kvc ...\n";

SDisplayProbes RealDisplayProbes() { return {XDisplayAnswers, WaylandDisplayAnswers}; }

SPlatformChoice ChooseHeadlessPlatform(bool batch, const SDisplayProbes& probes)
{
    SAsked asked;
    if (IsSet("QT_QPA_PLATFORM")) {
        AskPlatforms(std::getenv("QT_QPA_PLATFORM"), asked, probes);
    } else {
        if (IsSet("DISPLAY"))
            asked.AskX(probes);
        if (IsSet("WAYLAND_DISPLAY"))
            asked.AskWayland(probes);
    }
    if (asked.m_answered)
        return {};
    SPlatformChoice choice{{}, asked.Silent()};
    if (batch || choice.m_silent.empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        choice.m_platform = "offscreen";
    }
    return choice;
}

bool PrepareHeadlessPlatform(bool batch, std::ostream& errors)
{
    const SPlatformChoice choice = ChooseHeadlessPlatform(batch, RealDisplayProbes());
    if (choice.m_silent.empty())
        return true;
    if (batch) {
        errors << "No display answers at " << choice.m_silent << "; the batch runs offscreen, without a window."
               << std::endl;
        return true;
    }
    errors << "No display answers at " << choice.m_silent << ". " << WindowNeedsDisplayText << std::flush;
    return false;
}
