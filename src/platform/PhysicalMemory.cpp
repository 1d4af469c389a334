#include "platform/PhysicalMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The leading number of text after blanks; false when there is none.
bool LeadingNumber(const std::string& text, std::uint64_t& value)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const char* begin = text.data() + first;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    return error == std::errc() && end != begin;
}

// The path of this process's group for a controller, from the text of
// /proc/self/cgroup ("<id>:<controllers>:<path>"): the v2 line when
// controller is empty.
std::string CgroupPath(const std::string& procSelfCgroup, const std::string& controller)
{
    std::istringstream lines(procSelfCgroup);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const bool match = controller.empty()
                               ? controllers.empty()
                               : ("," + controllers + ",").find("," + controller + ",") != std::string::npos;
        if (match)
            return line.substr(second + 1);
    }
    return {};
}

// The number of the line "<key> <n>" of a memory.stat text; false when it
// holds no such line.
bool StatLine(const std::string& text, const std::string& key, std::uint64_t& value)
{
    const std::string start = key + " ";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, start.size(), start) == 0)
            return LeadingNumber(line.substr(start.size()), value);
    return false;
}

// The least that the limits of the groups on a path leave: the group's own
// folder below the mount's root, each folder above it, and the root (where
// a container sees its own group). A folder without the limit file (a
// group the mount does not show, or one of the other version) is passed
// over; 0 when none states a limit.
std::uint64_t CgroupLeftOnPath(const std::string& root, std::string group, const char* limit, const char* usage)
{
    std::uint64_t least = 0;
    for (;;) {
        const std::string folder = root + group;
        const std::uint64_t left =
            CgroupRemainingBytes(ReadSmallFile(folder + "/" + limit), ReadSmallFile(folder + "/" + usage),
                                 ReadSmallFile(folder + "/memory.stat"));
        if (left > 0 && (least == 0 || left < least))
            least = left;
        const std::size_t slash = group.find_last_of('/');
        if (group.empty() || slash == std::string::npos)
            return least;
        group.erase(slash);
    }
}

SMemoryLimit CgroupLimit()
{
    return {CgroupMemoryLeft("/sys/fs/cgroup", ReadSmallFile("/proc/self/cgroup")),
            "the memory its control group's limit leaves to this process"};
}

SMemoryLimit AddressSpaceLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    const std::uint64_t mapped = ProcKilobytesLine(ReadSmallFile("/proc/self/status"), "VmSize");
    const std::uint64_t left = limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 1;
    return {left, "the address space its limit (ulimit -v) leaves to this process"};
}

SMemoryLimit ComputerMemory()
{
    const std::uint64_t available = ProcKilobytesLine(ReadSmallFile("/proc/meminfo"), "MemAvailable");
    if (available > 0)
        return {available, "the memory available on this computer"};
    return {PhysicalMemoryBytes(), "the memory this computer has"};
}

}  // namespace

std::uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

SMemoryLimit UsableMemory() { return SmallestMemoryLimit({ComputerMemory(), CgroupLimit(), AddressSpaceLimit()}); }

void ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

SMemoryLimit SmallestMemoryLimit(std::initializer_list<SMemoryLimit> limits)
{
    SMemoryLimit smallest;
    for (const SMemoryLimit& limit : limits)
        if (limit.m_bytes > 0 && (smallest.m_bytes == 0 || limit.m_bytes < smallest.m_bytes))
            smallest = limit;
    return smallest;
}

std::uint64_t ProcKilobytesLine(const std::string& text, const std::string& key)
{
    const std::string start = key + ":";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::uint64_t kilobytes = 0;
        if (line.compare(0, start.size(), start) == 0 && LeadingNumber(line.substr(start.size()), kilobytes))
            return kilobytes > UINT64_MAX / 1024 ? UINT64_MAX : kilobytes * 1024;
    }
    return 0;
}

std::uint64_t CgroupMemoryLeft(const std::string& cgroupRoot, const std::string& procSelfCgroup)
{
    const std::uint64_t v2 =
        CgroupLeftOnPath(cgroupRoot, CgroupPath(procSelfCgroup, ""), "memory.max", "memory.current");
    const std::uint64_t v1 = CgroupLeftOnPath(cgroupRoot + "/memory", CgroupPath(procSelfCgroup, "memory"),
                                              "memory.limit_in_bytes", "memory.usage_in_bytes");
    return v1 > 0 && (v2 == 0 || v1 < v2) ? v1 : v2;
}

std::uint64_t CgroupReclaimableBytes(const std::string& statText)
{
    std::uint64_t bytes = 0;
    if (StatLine(statText, "total_inactive_file", bytes) || StatLine(statText, "inactive_file", bytes))
        return bytes;
    return 0;
}

std::uint64_t CgroupRemainingBytes(const std::string& limitText, const std::string& usageText,
                                   const std::string& statText)
{
    constexpr std::uint64_t NoLimit = std::uint64_t{1} << 62;
    std::uint64_t limit = 0;
    if (!LeadingNumber(limitText, limit) || limit >= NoLimit || limit == 0)
        return 0;
    std::uint64_t usage = 0;
    if (!LeadingNumber(usageText, usage))
        return limit;
    // The cache of files the group read or wrote, which the kernel takes
    // back at the limit, is not used.
    const std::uint64_t cache = CgroupReclaimableBytes(statText);
    usage = cache < usage ? usage - cache : 0;
    return usage < limit ? limit - usage : 1;
}
