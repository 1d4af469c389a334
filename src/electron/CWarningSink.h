#pragma once

#include <functional>
#include <string>

// Where the electron physics sends its warnings (a Mott table that cannot be
// read, an element without tables) and its trace texts. The run installs a
// handler that shows warnings to the user; until one is installed warnings go
// to the standard error stream and trace texts are dropped.
//
// Handlers are process-wide and may be called from the worker thread; the
// installation and the calls are serialised, so a handler never runs twice
// at the same time.
class CWarningSink
{
public:
    using Handler = std::function<void(const std::string&)>;

    // Installs a warning handler and returns the previous one. An empty
    // handler restores the default (standard error).
    static Handler SetWarningHandler(Handler handler);

    // Installs a trace handler and returns the previous one. An empty handler
    // drops trace texts again.
    static Handler SetTraceHandler(Handler handler);

    static void Warn(const std::string& message);
    static void Trace(const std::string& text);
};
