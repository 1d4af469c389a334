#include "app/HeadlessPlatform.h"

#include <cstdlib>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string ChooseHeadlessPlatform()
{
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
        return {};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return "offscreen";
}
