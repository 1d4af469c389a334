#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Where the lower floors send their warnings (a value taken from a fallback,
// a quantity recomputed, a physics table that cannot be read) for the user
// to see.
//
// Two routes:
//  - an instance collects the warnings of one call (reading a configuration
//    file, say) for its caller to show: the console prints them, the window
//    shows them in a message box;
//  - the process-wide route (Warn, Trace) serves the physics objects on the
//    worker thread, which have no caller to hand warnings back to. The run
//    installs a handler that shows warnings to the user; until one is
//    installed warnings go to the standard error stream and trace texts are
//    dropped. Installation and calls are serialised, so a handler never runs
//    twice at the same time.
class CWarningSink
{
public:
    void Add(std::string message) { m_messages.push_back(std::move(message)); }
    const std::vector<std::string>& Messages() const { return m_messages; }
    bool Empty() const { return m_messages.empty(); }
    void Clear() { m_messages.clear(); }

    using Handler = std::function<void(const std::string&)>;

    // Installs a warning handler and returns the previous one. An empty
    // handler restores the default (standard error).
    static Handler SetWarningHandler(Handler handler);

    // Installs a trace handler and returns the previous one. An empty handler
    // drops trace texts again.
    static Handler SetTraceHandler(Handler handler);

    static void Warn(const std::string& message);
    static void Trace(const std::string& text);

private:
    std::vector<std::string> m_messages;
};
