#pragma once

#include <string>
#include <utility>
#include <vector>

// Collects warnings of the lower floors (a value taken from a fallback, a
// quantity recomputed) for the caller to show: the console prints them, the
// window shows them in a message box. One sink per caller and thread.
class CWarningSink {
public:
    void Add(std::string message) { m_messages.push_back(std::move(message)); }
    const std::vector<std::string>& Messages() const { return m_messages; }
    bool Empty() const { return m_messages.empty(); }
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
};
