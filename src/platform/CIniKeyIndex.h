#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The keys of a keyed text file by section and name, in a few bytes each
// (CIniFile): an entry is two numbers, the section's and its owner's
// reference of the key's line, and the name, which the owner keeps, is
// asked for when an entry is compared or moved. Names match regardless of
// the case of ASCII letters, as the file's names do. An entry takes 18 to
// 36 bytes; a look-up or an insertion takes constant time on average.
class CIniKeyIndex
{
public:
    struct SEntry {
        std::uint32_t section = 0;
        std::uint32_t line = 0;
    };
    // The name of an entry's key as its line holds it (any case).
    using NameOf = std::function<std::string_view(const SEntry&)>;

    explicit CIniKeyIndex(NameOf nameOf) : m_nameOf(std::move(nameOf)) {}

    // The entry of that section and name; nullptr when there is none.
    const SEntry* Find(std::uint32_t section, std::string_view name) const;
    // Adds the entry unless the section holds one of its name; true when added.
    bool Insert(const SEntry& entry);
    std::size_t Size() const { return m_size; }

private:
    // The slot of the entry of that section and name, or the empty slot
    // where it would go.
    std::size_t SlotOf(std::uint32_t section, std::string_view name) const;
    void Grow();

    NameOf m_nameOf;
    std::vector<SEntry> m_slots;  // a power of two of them; kEmpty as section marks a free one
    // The top byte of each slot's hash: most entries of another name are
    // told apart without asking for their names.
    std::vector<std::uint8_t> m_tags;
    std::size_t m_size = 0;
};
