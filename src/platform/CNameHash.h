#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The hash of the section and key names of a keyed text file (CIniKeyIndex):
// SipHash-1-3 (J.-P. Aumasson and D. J. Bernstein, "SipHash: a fast
// short-input PRF", INDOCRYPT 2012) under a 128-bit key of each object's
// own, drawn from a random key of the process. Without the key no one can
// tell which names share a hash or its low bits, so the names a file chose
// spread over a hash table as evenly as any others, and a look-up takes
// constant time whatever the names.
// Names hash and match regardless of the case of ASCII letters.
class CNameHash
{
public:
    struct SKey {
        std::uint64_t k0 = 0;
        std::uint64_t k1 = 0;
    };

    // A key of its own for each object, drawn from one that the process takes
    // once from the system's random source (SeedEntropy).
    CNameHash();
    explicit CNameHash(const SKey& key) : m_key(key) {}

    // SipHash-1-3 of the group as 8 bytes (least significant first)
    // followed by the name with its ASCII capitals in lower case.
    std::uint64_t operator()(std::uint32_t group, std::string_view name) const;

    // SipHash-C-D of the bytes as they are: C rounds a word, D at the end.
    // Built for 1-3, the names', and 2-4, the paper's example.
    template <int C, int D>
    static std::uint64_t SipHash(const SKey& key, std::string_view bytes);
    // Whether two names are equal but for the case of ASCII letters.
    static bool SameName(std::string_view a, std::string_view b);
    // The name with its ASCII capitals in lower case: one text for all the
    // names SameName takes as one.
    static std::string Folded(std::string_view name);

private:
    SKey m_key;
};
