#include "platform/CNameHash.h"

#include "platform/SeedEntropy.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// sizeof(T) bytes as a word, the first the least significant.
template <class T>
std::uint64_t Load(const char* bytes)
{
    T value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        T swapped = 0;
        for (std::size_t i = 0; i < sizeof value; ++i)
            swapped = static_cast<T>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
        value = swapped;
    }
    return value;
}

std::uint64_t Byte(const char* bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// The last 0 to 7 bytes of a message as a word, the first the least
// significant: from 4 bytes on, two loads of 4 that overlap; below, the
// first, middle and last bytes, which are the bytes there are.
std::uint64_t LastBytes(const char* bytes, std::size_t count)
{
    if (count >= 4)
        return Load<std::uint32_t>(bytes) | (Load<std::uint32_t>(bytes + count - 4) << (8 * (count - 4)));
    if (count == 0)
        return 0;
    return Byte(bytes, 0) | (Byte(bytes, count / 2) << (8 * (count / 2)))
           | (Byte(bytes, count - 1) << (8 * (count - 1)));
}

// The word with the ASCII capitals of its 8 bytes in lower case, all at
// once: the top bit of a byte of (b & 0x7F) + 0x3F is set from 'A' on, that
// of (b & 0x7F) + 0x25 from '[' on, and neither sum carries into the next
// byte; a byte with its own top bit set is no ASCII capital.
std::uint64_t LowerWord(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low = word & (0x7F * ones);
    const std::uint64_t fromA = low + (0x80 - 'A') * ones;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t capital = (fromA ^ pastZ) & ~word & (0x80 * ones);
    return word | (capital >> 2);
}

// The state of SipHash-C-D as it takes a message word by word.
template <int C, int D>
class CSipState
{
public:
    explicit CSipState(const CNameHash::SKey& key)
        : m_v0(key.k0 ^ 0x736f6d6570736575ull),
          m_v1(key.k1 ^ 0x646f72616e646f6dull),
          m_v2(key.k0 ^ 0x6c7967656e657261ull),
          m_v3(key.k1 ^ 0x7465646279746573ull)
    {
    }

    void Take(std::uint64_t word)
    {
        m_v3 ^= word;
        for (int i = 0; i < C; ++i)
            Round();
        m_v0 ^= word;
    }

    // lastBytes: the message's last length % 8 bytes as a word.
    std::uint64_t Finish(std::uint64_t lastBytes, std::size_t length)
    {
        Take(lastBytes | (std::uint64_t{length & 0xFF} << 56));
        m_v2 ^= 0xFF;
        for (int i = 0; i < D; ++i)
            Round();
        return m_v0 ^ m_v1 ^ m_v2 ^ m_v3;
    }

private:
    // SipRound: additions, rotations and exclusive ors over the four words.
    void Round()
    {
        m_v0 += m_v1;
        m_v1 = std::rotl(m_v1, 13) ^ m_v0;
        m_v0 = std::rotl(m_v0, 32);
        m_v2 += m_v3;
        m_v3 = std::rotl(m_v3, 16) ^ m_v2;
        m_v0 += m_v3;
        m_v3 = std::rotl(m_v3, 21) ^ m_v0;
        m_v2 += m_v1;
        m_v1 = std::rotl(m_v1, 17) ^ m_v2;
        m_v2 = std::rotl(m_v2, 32);
    }

    std::uint64_t m_v0;
    std::uint64_t m_v1;
    std::uint64_t m_v2;
    std::uint64_t m_v3;
};

// The bytes into the state, in lower case when Lower; the hash of the
// message they end, which held taken bytes before them.
template <bool Lower, int C, int D>
std::uint64_t FinishWith(CSipState<C, D>& state, std::string_view bytes, std::size_t taken)
{
    const auto lower = [](std::uint64_t word) { return Lower ? LowerWord(word) : word; };
    const std::size_t whole = bytes.size() & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8)
        state.Take(lower(Load<std::uint64_t>(bytes.data() + i)));
    return state.Finish(lower(LastBytes(bytes.data() + whole, bytes.size() - whole)), taken + bytes.size());
}

// The key the process draws once from the system's random source (where it
// has nothing to give, the clock and the process: no secret, but nothing a
// file written beforehand can know either).
const CNameHash::SKey& ProcessKey()
{
    static const CNameHash::SKey key{SeedEntropy(), SeedEntropy()};
    return key;
}

// The object's key: SipHash-2-4 of the count of keys made before it, under
// the process's key, in two halves. Without the process's key one object's
// key tells nothing of another's, and no object asks the system again.
CNameHash::SKey NextKey()
{
    static std::atomic<std::uint64_t> made{0};
    const std::uint64_t count = made.fetch_add(1, std::memory_order_relaxed);
    char bytes[9];
    std::memcpy(bytes, &count, sizeof count);
    bytes[8] = 0;
    const std::uint64_t k0 = CNameHash::SipHash<2, 4>(ProcessKey(), std::string_view(bytes, 9));
    bytes[8] = 1;
    return {k0, CNameHash::SipHash<2, 4>(ProcessKey(), std::string_view(bytes, 9))};
}

}  // namespace

CNameHash::CNameHash() : m_key(NextKey()) {}

std::uint64_t CNameHash::operator()(std::uint32_t group, std::string_view name) const
{
    CSipState<1, 3> state(m_key);
    state.Take(group);
    return FinishWith<true>(state, name, 8);
}

template <int C, int D>
std::uint64_t CNameHash::SipHash(const SKey& key, std::string_view bytes)
{
    CSipState<C, D> state(key);
    return FinishWith<false>(state, bytes, 0);
}

template std::uint64_t CNameHash::SipHash<1, 3>(const SKey& key, std::string_view bytes);
template std::uint64_t CNameHash::SipHash<2, 4>(const SKey& key, std::string_view bytes);

std::string CNameHash::Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = LowerAscii(c);
    return folded;
}

bool CNameHash::SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)  // most often: a name looked up as it is written
        return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}
