#include "platform/PhysicalMemory.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// What the process may use is the smallest limit the system states, and the
// message can say which one it is.
TEST(UsableMemory, TheSmallestStatedLimitIsTakenWithWhatSetsIt)
{
    const SMemoryLimit available{16000, "available"};
    const SMemoryLimit group{4000, "group"};
    const SMemoryLimit addressSpace{8000, "address space"};
    const SMemoryLimit none{0, "unstated"};
    EXPECT_EQ(SmallestMemoryLimit({available, group, addressSpace}).m_source, "group");
    EXPECT_EQ(SmallestMemoryLimit({available, none, addressSpace}).m_source, "address space");
    EXPECT_EQ(SmallestMemoryLimit({none, available}).m_bytes, 16000u);
    EXPECT_EQ(SmallestMemoryLimit({none, none}).m_bytes, 0u);

    // On this computer: stated, and never more than the memory it has.
    const SMemoryLimit usable = UsableMemory();
    EXPECT_GT(usable.m_bytes, 0u);
    EXPECT_LE(usable.m_bytes, PhysicalMemoryBytes());
    EXPECT_FALSE(usable.m_source.empty());
}

TEST(UsableMemory, SystemTextsAreReadAsBytesOrAsNoLimit)
{
    const std::string meminfo =
        "MemTotal:       32768000 kB\nMemFree:         1000 kB\nMemAvailable:   20000000 kB\n";
    EXPECT_EQ(ProcKilobytesLine(meminfo, "MemAvailable"), 20000000ull * 1024);
    EXPECT_EQ(ProcKilobytesLine(meminfo, "MemAvail"), 0u);
    EXPECT_EQ(ProcKilobytesLine("VmSize:\t  123 kB\n", "VmSize"), 123u * 1024);
    EXPECT_EQ(ProcKilobytesLine("VmSize: lots\n", "VmSize"), 0u);

    struct Case {
        const char* limit;
        const char* usage;
        const char* stat;
        std::uint64_t left;
    };
    // clang-format off
    const Case cases[] = {
        {"max\n", "5000\n", "", 0},                  // v2: no limit
        {"9223372036854771712\n", "5000\n", "", 0},  // v1: no limit
        {"8000000000\n", "3000000000\n", "", 5000000000},
        {"8000000000\n", "9000000000\n", "", 1},  // reached: nothing left, yet a limit
        {"8000000000\n", "", "", 8000000000},
        {"", "5000\n", "", 0},
        // The file cache the kernel reclaims at the limit is free: v2's
        // inactive_file, v1's total_inactive_file (hierarchical, as its
        // usage) before its own inactive_file.
        {"2000000000\n", "1900000000\n", "anon 100000000\nfile 1800000000\ninactive_file 1800000000\n", 1900000000},
        {"2000000000\n", "1900000000\n", "inactive_file 100\ntotal_inactive_file 1700000000\n", 1800000000},
        {"2000000000\n", "2100000000\n", "active_file 900000000\ninactive_file 400000000\n", 300000000},
        {"2000000000\n", "1000\n", "inactive_file 5000\n", 2000000000},
        {"2000000000\n", "1900000000\n", "inactive_file_x 1800000000\ninactive_file lots\n", 100000000},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CgroupRemainingBytes(c.limit, c.usage, c.stat), c.left) << c.limit << " " << c.usage << c.stat;
}

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

// Every group on the process's path counts, not only its own and the root:
// a limit set on a parent (a user's slice, a job's group) leaves what it
// leaves to every group below it. v2 and v1 alike; a group the mount does
// not show (a container's own root) is passed over.
TEST(UsableMemory, TheLimitOfEveryGroupOnTheProcessPathCounts)
{
    TemporaryFolder root("cgroup");
    const std::filesystem::path v2 = root.Path();
    WriteText(v2 / "memory.max", "max\n");
    WriteText(v2 / "user.slice/memory.max", "1000000000\n");
    WriteText(v2 / "user.slice/memory.current", "300000000\n");
    WriteText(v2 / "user.slice/job/memory.max", "max\n");
    WriteText(v2 / "user.slice/job/memory.current", "200000000\n");
    WriteText(v2 / "user.slice/job/step/memory.max", "5000000000\n");
    WriteText(v2 / "user.slice/job/step/memory.current", "100000000\n");
    const std::filesystem::path v1 = root.Path() / "memory";
    WriteText(v1 / "memory.limit_in_bytes", "9223372036854771712\n");
    WriteText(v1 / "batch/memory.limit_in_bytes", "2000000000\n");
    WriteText(v1 / "batch/memory.usage_in_bytes", "500000000\n");
    WriteText(v1 / "batch/run/memory.limit_in_bytes", "9223372036854771712\n");
    WriteText(v1 / "batch/run/memory.usage_in_bytes", "400000000\n");

    struct Case {
        const char* procSelfCgroup;
        std::uint64_t left;
    };
    const Case cases[] = {
        {"0::/user.slice/job/step\n", 700000000},  // the parent's 1 GB less its use
        {"0::/user.slice/job\n", 700000000},
        {"0::/\n", 0},
        {"0::/user.slice/job/step/not/shown\n", 700000000},
        {"4:memory:/batch/run\n0::/\n", 1500000000},  // v1: the parent's 2 GB less its use
        {"4:cpu,memory:/batch/run\n", 1500000000},
        {"4:memory:/\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CgroupMemoryLeft(root.Path().string(), c.procSelfCgroup), c.left) << c.procSelfCgroup;
}

// A group that read or wrote files holds their cache, which its usage
// counts: a group at 1.9 of 2 GB, 1.8 GB of it inactive file cache, leaves
// 1.9 GB, not 100 MB (v2 and v1 alike, parents included).
TEST(UsableMemory, TheFileCacheOfAGroupCountsAsFree)
{
    TemporaryFolder root("cgroup");
    const std::filesystem::path v2 = root.Path() / "user.slice";
    WriteText(v2 / "memory.max", "2000000000\n");
    WriteText(v2 / "memory.current", "1900000000\n");
    WriteText(v2 / "memory.stat",
              "anon 90000000\nfile 1810000000\nactive_file 10000000\ninactive_file 1800000000\n");
    WriteText(v2 / "job/memory.max", "max\n");
    WriteText(v2 / "job/memory.current", "1500000000\n");
    const std::filesystem::path v1 = root.Path() / "memory" / "batch";
    WriteText(v1 / "memory.limit_in_bytes", "2000000000\n");
    WriteText(v1 / "memory.usage_in_bytes", "1900000000\n");
    WriteText(v1 / "memory.stat", "cache 1800000000\ninactive_file 0\ntotal_inactive_file 1700000000\n");

    EXPECT_EQ(CgroupMemoryLeft(root.Path().string(), "0::/user.slice/job\n"), 1900000000u);
    EXPECT_EQ(CgroupMemoryLeft(root.Path().string(), "4:memory:/batch\n"), 1800000000u);
}
