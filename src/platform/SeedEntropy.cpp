#include "platform/SeedEntropy.h"

#include <atomic>
#include <chrono>
#include <sys/random.h>
#include <unistd.h>

namespace {

// The finaliser of SplitMix64: every output bit depends on every input bit.
std::uint64_t Scramble(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// 8 bytes of getrandom(2), false where the source fails or is not ready yet
// (a read of up to 256 bytes from a ready source is never cut short).
bool SystemRandom(std::uint64_t& bits)
{
    return ::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits);
}

}  // namespace

std::uint64_t SeedEntropy()
{
    std::uint64_t bits = 0;
    return SystemRandom(bits) ? bits : ClockAndProcessEntropy();
}

std::uint64_t ClockAndProcessEntropy()
{
    static std::atomic<std::uint64_t> calls{0};
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto clock_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    return MixEntropy(static_cast<std::uint64_t>(clock_ns), static_cast<std::uint64_t>(::getpid()), ++calls);
}

std::uint64_t MixEntropy(std::uint64_t clock_ns, std::uint64_t processId, std::uint64_t count)
{
    // The golden-ratio increment of SplitMix64 keeps a word of 0 from
    // cancelling the one before.
    constexpr std::uint64_t kGamma = 0x9e3779b97f4a7c15u;
    std::uint64_t z = Scramble(clock_ns + kGamma);
    z = Scramble(z + processId + kGamma);
    return Scramble(z + count + kGamma);
}
