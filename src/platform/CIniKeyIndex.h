#pragma once

#include "platform/CNameHash.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Names of a keyed text file by group and name, in a few bytes each
// (CIniFile: the keys of each section, a section's number their group, and
// the sections, all of group 0): an entry is two numbers, the group and its
// owner's reference of the name (a key's line, a section's number), and the
// name, which the owner keeps, is asked for when an entry is compared or
// moved. Names match regardless of the case of ASCII letters, as the file's
// names do. An entry takes 18 to 36 bytes. The names are hashed under a key
// drawn at random for each index (CNameHash), so a look-up or an insertion
// takes constant time on average whatever names the file chose.
class CIniKeyIndex
{
public:
    struct SEntry {
        std::uint32_t group = 0;
        std::uint32_t ref = 0;
    };
    // The name of an entry as its owner holds it (any case).
    using NameOf = std::function<std::string_view(const SEntry&)>;

    explicit CIniKeyIndex(NameOf nameOf) : m_nameOf(std::move(nameOf)) {}

    // The entry of that group and name; nullptr when there is none.
    const SEntry* Find(std::uint32_t group, std::string_view name) const;
    // Adds the entry unless the group holds one of its name; true when added.
    bool Insert(const SEntry& entry);
    // Adds the entry, or puts it in place of the group's entry of its name.
    void Put(const SEntry& entry);
    std::size_t Size() const { return m_size; }

private:
    // The slot of the entry of that group and name, or the empty slot where
    // it would go; hash is m_hash's of them.
    std::size_t SlotOf(std::uint32_t group, std::string_view name, std::uint64_t hash) const;
    void Grow();

    NameOf m_nameOf;
    CNameHash m_hash;
    std::vector<SEntry> m_slots;  // a power of two of them; kEmpty as group marks a free one
    // The top byte of each slot's hash: most entries of another name are
    // told apart without asking for their names.
    std::vector<std::uint8_t> m_tags;
    std::size_t m_size = 0;
};
