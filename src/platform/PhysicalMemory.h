#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The bytes of memory this computer has, 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// Memory a process may still take, and what says so.
struct SMemoryLimit {
    std::uint64_t m_bytes = 0;  // 0 when the system states no such limit
    std::string m_source;       // what sets it, for messages: "the memory available on this computer", ...
};

// What this process may still take: the smallest of the memory available on
// this computer (the memory it has where the system does not say what is
// available), what the memory limits of its control groups leave
// (CgroupMemoryLeft: cgroup v2 memory.max, v1 memory.limit_in_bytes, less
// each group's use without its reclaimable file cache) and what
// its address-space limit (ulimit -v) leaves beside what it maps already.
// m_bytes 0 when the system says none of them.
SMemoryLimit UsableMemory();

// Gives the memory the allocator holds free back to the system (glibc's
// malloc_trim: the free pages inside its arenas too); elsewhere nothing. A
// run point that frees hundreds of MB of scratch leaves them free in the
// allocator's arenas, between the blocks of the results it keeps, where the
// next run point may not reuse them: the process would grow by them.
void ReleaseFreeMemory();

// The smallest stated limit (m_bytes above 0), the first of equal ones; an
// empty limit when none is stated.
SMemoryLimit SmallestMemoryLimit(std::initializer_list<SMemoryLimit> limits);

// The bytes of the line "<key>: <n> kB" of a /proc text (meminfo, status);
// 0 when it holds no such line.
std::uint64_t ProcKilobytesLine(const std::string& text, const std::string& key);

// What the memory limits of this process's control groups leave: the least
// that any group on its path leaves (its own group, each parent up to the
// root, each limit less that group's use without its reclaimable file
// cache), read from the control-group file
// systems mounted at cgroupRoot (/sys/fs/cgroup: v2 there, v1 in its
// "memory" folder) along the paths that procSelfCgroup, the text of
// /proc/self/cgroup, names; 0 when no group states a limit.
std::uint64_t CgroupMemoryLeft(const std::string& cgroupRoot, const std::string& procSelfCgroup);

// What a cgroup's limit leaves beside its use, from the texts of its files
// (a number of bytes; "max", or a number beyond 2^62, for no limit): 0 when
// it states no limit, 1 when the use has reached it. The use counts
// without the file cache the kernel reclaims at the limit
// (CgroupReclaimableBytes of its memory.stat), as the system's own
// "available" figures do.
std::uint64_t CgroupRemainingBytes(const std::string& limitText, const std::string& usageText,
                                   const std::string& statText);

// The file cache of a group that the kernel reclaims at its limit, from the
// text of its memory.stat: v1's total_inactive_file (the group and those
// below it, as its usage_in_bytes), else inactive_file (v2, or v1 without
// the totals); 0 when it says neither.
std::uint64_t CgroupReclaimableBytes(const std::string& statText);
