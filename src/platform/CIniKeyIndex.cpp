#include "platform/CIniKeyIndex.h"

#include <limits>

namespace {

constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

std::uint8_t Tag(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 56); }

}  // namespace

std::size_t CIniKeyIndex::SlotOf(std::uint32_t group, std::string_view name, std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint8_t tag = Tag(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const SEntry& entry = m_slots[slot];
        if (entry.group == kEmpty
            || (entry.group == group && m_tags[slot] == tag && CNameHash::SameName(m_nameOf(entry), name)))
            return slot;
    }
}

const CIniKeyIndex::SEntry* CIniKeyIndex::Find(std::uint32_t group, std::string_view name) const
{
    if (m_size == 0)
        return nullptr;
    const SEntry& entry = m_slots[SlotOf(group, name, m_hash(group, name))];
    return entry.group == kEmpty ? nullptr : &entry;
}

bool CIniKeyIndex::Insert(const SEntry& entry)
{
    // At most half the slots taken: a free slot is always near.
    if (2 * (m_size + 1) > m_slots.size())
        Grow();
    const std::string_view name = m_nameOf(entry);
    const std::uint64_t hash = m_hash(entry.group, name);
    const std::size_t slot = SlotOf(entry.group, name, hash);
    if (m_slots[slot].group != kEmpty)
        return false;
    m_slots[slot] = entry;
    m_tags[slot] = Tag(hash);
    ++m_size;
    return true;
}

void CIniKeyIndex::Put(const SEntry& entry)
{
    if (Insert(entry))
        return;
    const std::string_view name = m_nameOf(entry);
    m_slots[SlotOf(entry.group, name, m_hash(entry.group, name))] = entry;
}

void CIniKeyIndex::Grow()
{
    // Room for the keys of a configuration file (some 170) from the start:
    // each run point writes one, and a smaller index would grow five times.
    constexpr std::size_t FirstSlots = 512;
    std::vector<SEntry> old(m_slots.empty() ? FirstSlots : 2 * m_slots.size(), SEntry{kEmpty, 0});
    old.swap(m_slots);
    m_tags.assign(m_slots.size(), 0);
    const std::size_t mask = m_slots.size() - 1;
    for (const SEntry& entry : old) {
        if (entry.group == kEmpty)
            continue;
        // The names are distinct: the first free slot is the entry's.
        const std::uint64_t hash = m_hash(entry.group, m_nameOf(entry));
        std::size_t slot = hash & mask;
        while (m_slots[slot].group != kEmpty)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
        m_tags[slot] = Tag(hash);
    }
}
