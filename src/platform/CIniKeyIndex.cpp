#include "platform/CIniKeyIndex.h"

#include <limits>

namespace {

constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// FNV-1a over the name in lower case, the section mixed in, then the
// finalizer of MurmurHash3 so that the low bits, which pick the slot,
// depend on every byte.
std::uint64_t Hash(std::uint32_t section, std::string_view name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    h ^= (std::uint64_t{section} + 1) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

}  // namespace

std::size_t CIniKeyIndex::SlotOf(std::uint32_t section, std::string_view name) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t hash = Hash(section, name);
    const auto tag = static_cast<std::uint8_t>(hash >> 56);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const SEntry& entry = m_slots[slot];
        if (entry.section == kEmpty
            || (entry.section == section && m_tags[slot] == tag && SameName(m_nameOf(entry), name)))
            return slot;
    }
}

const CIniKeyIndex::SEntry* CIniKeyIndex::Find(std::uint32_t section, std::string_view name) const
{
    if (m_size == 0)
        return nullptr;
    const SEntry& entry = m_slots[SlotOf(section, name)];
    return entry.section == kEmpty ? nullptr : &entry;
}

bool CIniKeyIndex::Insert(const SEntry& entry)
{
    // At most half the slots taken: a free slot is always near.
    if (2 * (m_size + 1) > m_slots.size())
        Grow();
    const std::string_view name = m_nameOf(entry);
    const std::size_t slot = SlotOf(entry.section, name);
    if (m_slots[slot].section != kEmpty)
        return false;
    m_slots[slot] = entry;
    m_tags[slot] = static_cast<std::uint8_t>(Hash(entry.section, name) >> 56);
    ++m_size;
    return true;
}

void CIniKeyIndex::Grow()
{
    std::vector<SEntry> old(m_slots.empty() ? 16 : 2 * m_slots.size(), SEntry{kEmpty, 0});
    old.swap(m_slots);
    m_tags.assign(m_slots.size(), 0);
    const std::size_t mask = m_slots.size() - 1;
    for (const SEntry& entry : old) {
        if (entry.section == kEmpty)
            continue;
        // The names are distinct: the first free slot is the entry's.
        const std::uint64_t hash = Hash(entry.section, m_nameOf(entry));
        std::size_t slot = hash & mask;
        while (m_slots[slot].section != kEmpty)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
        m_tags[slot] = static_cast<std::uint8_t>(hash >> 56);
    }
}
