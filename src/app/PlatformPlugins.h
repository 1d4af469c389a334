#pragma once

#include <string_view>

// Whether Qt has a platform plug-in for a platform, named as an entry of
// QT_QPA_PLATFORM names it without its options ("xcb", "wayland", "bogus";
// compared in small letters, as Qt compares): one whose description offers
// the name, in QT_QPA_PLATFORM_PLUGIN_PATH or in the "platforms" folder of a
// folder Qt takes plug-ins from (Qt's own, those of QT_PLUGIN_PATH, the
// program's), or linked into the program. Only the descriptions are read:
// nothing is loaded or started, and no display is asked. A plug-in found may
// still fail to load (a library it needs is missing) or to start; Qt's own
// start of it tells (CPlatformStart).
bool PlatformPluginInstalled(std::string_view platform);
