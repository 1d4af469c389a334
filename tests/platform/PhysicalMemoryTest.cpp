#include "platform/PhysicalMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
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
        std::uint64_t left;
    };
    const Case cases[] = {
        {"max\n", "5000\n", 0},                  // v2: no limit
        {"9223372036854771712\n", "5000\n", 0},  // v1: no limit
        {"8000000000\n", "3000000000\n", 5000000000},
        {"8000000000\n", "9000000000\n", 1},  // reached: nothing left, yet a limit
        {"8000000000\n", "", 8000000000},
        {"", "5000\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CgroupRemainingBytes(c.limit, c.usage), c.left) << c.limit << " " << c.usage;
}
