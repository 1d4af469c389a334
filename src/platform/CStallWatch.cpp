#include "platform/CStallWatch.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

std::string TaskFile(int threadId, const char* name)
{
    return "/proc/self/task/" + std::to_string(threadId) + "/" + name;
}

// From the scheduler's statistics: nanoseconds on a processor, nanoseconds
// waiting for one, and the times the thread was put on one.
std::optional<std::uint64_t> ScheduledActivity(int threadId)
{
    std::ifstream file(TaskFile(threadId, "schedstat"));
    std::uint64_t running = 0, waiting = 0, times = 0;
    if (!(file >> running >> waiting >> times))
        return std::nullopt;
    return running + times;
}

// From the thread's status: the times it gave up the processor, waiting, or
// was made to.
std::optional<std::uint64_t> SwitchActivity(int threadId)
{
    std::ifstream file(TaskFile(threadId, "status"));
    std::string line;
    std::uint64_t switches = 0;
    int found = 0;
    while (std::getline(file, line)) {
        const std::size_t at = line.find("ctxt_switches:");
        if (at == std::string::npos)
            continue;
        switches += std::stoull(line.substr(at + 14));
        ++found;
    }
    return found == 2 ? std::optional<std::uint64_t>(switches) : std::nullopt;
}

}  // namespace

CStallWatch::CStallWatch(int threadId, std::chrono::milliseconds limit, std::function<void()> onStall,
                         std::chrono::milliseconds interval, Clock now)
    : m_threadId(threadId),
      m_limit(limit),
      m_interval(interval),
      m_onStall(std::move(onStall)),
      m_now(now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); })),
      m_seen(ThreadActivity(threadId)),
      m_lastLook(m_now()),
      m_thread(interval, [this] { return Poll(); })
{
}

int CStallWatch::CurrentThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

std::optional<std::uint64_t> CStallWatch::ThreadActivity(int threadId)
{
    if (const auto scheduled = ScheduledActivity(threadId))
        return scheduled;
    return SwitchActivity(threadId);
}

bool CStallWatch::IsReadyToRun(int threadId)
{
    // The state follows the name in parentheses, which may hold any
    // character: it is the first letter after the last ')'.
    std::ifstream file(TaskFile(threadId, "stat"));
    std::string line;
    std::getline(file, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'R';
}

bool CStallWatch::Poll()
{
    const std::optional<std::uint64_t> activity = ThreadActivity(m_threadId);
    if (!m_seen || !activity)
        return false;
    const auto now = m_now();
    const auto sinceLook = now - std::exchange(m_lastLook, now);
    if (activity != m_seen || IsReadyToRun(m_threadId)) {
        m_seen = activity;
        m_quiet = {};
        return true;
    }
    m_quiet += std::min<std::chrono::steady_clock::duration>(sinceLook, 2 * m_interval);
    if (m_quiet < m_limit)
        return true;
    m_onStall();
    return false;
}
