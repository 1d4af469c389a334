#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

// Arrays of numbers that hold only zeros, left out of a record and given
// back: a record keeps, in one fixed order of its arrays, the length of each
// array left out (0 for an array kept), which is all it needs to be the
// record it was, bit for bit.

// Whether every bit of the values is 0 (a negative zero is not). The entries
// are doubles or records of doubles alone.
template <typename T>
bool HoldsOnlyZeros(const T* values, std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    const std::size_t words = count * (sizeof(T) / sizeof(std::uint64_t));
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i * sizeof word, sizeof word);
        if (word != 0)
            return false;
    }
    return true;
}

template <typename T>
bool HoldsOnlyZeros(const std::vector<T>& values)
{
    return HoldsOnlyZeros(values.data(), values.size());
}

// Frees array when it holds only zeros and notes its length in lengths, 0
// otherwise. Returns whether it was left out.
template <typename T>
bool LeaveOutZeros(std::vector<T>& array, std::vector<std::uint32_t>& lengths)
{
    const bool zeros =
        !array.empty() && array.size() <= std::numeric_limits<std::uint32_t>::max() && HoldsOnlyZeros(array);
    lengths.push_back(zeros ? static_cast<std::uint32_t>(array.size()) : 0);
    if (zeros)
        std::vector<T>().swap(array);
    return zeros;
}

// An array that is not laid out, of length zeros: left out as the array of
// zeros it would be (length 0: an empty array, kept), without being laid out.
struct SZerosNotLaidOut {
    std::uint32_t m_length = 0;
};

inline bool LeaveOutZeros(SZerosNotLaidOut& zeros, std::vector<std::uint32_t>& lengths)
{
    lengths.push_back(zeros.m_length);
    return zeros.m_length > 0;
}

// Gives array back its length, filled with zeros, when entry next of lengths
// notes one; moves next on to the following array.
template <typename T>
void RestoreZeros(std::vector<T>& array, const std::vector<std::uint32_t>& lengths, std::size_t& next)
{
    if (next < lengths.size() && lengths[next] > 0)
        array.assign(lengths[next], T{});
    ++next;
}

// Leaves out, of the arrays that visitArrays(visit) hands to visit one after
// the other, those that hold only zeros; leftOut takes the lengths when it
// leaves out any. A record whose leftOut notes lengths already is left as it
// is.
template <typename VisitArrays>
void LeaveOutZerosOf(std::vector<std::uint32_t>& leftOut, VisitArrays&& visitArrays)
{
    if (!leftOut.empty())
        return;
    std::vector<std::uint32_t> lengths;
    bool any = false;
    visitArrays([&](auto& array) { any = LeaveOutZeros(array, lengths) || any; });
    if (any) {
        lengths.shrink_to_fit();
        leftOut = std::move(lengths);
    }
}

// Gives back what LeaveOutZerosOf left out of the same arrays, in the same
// order, and empties leftOut.
template <typename VisitArrays>
void RestoreZerosOf(std::vector<std::uint32_t>& leftOut, VisitArrays&& visitArrays)
{
    std::size_t next = 0;
    visitArrays([&](auto& array) { RestoreZeros(array, leftOut, next); });
    leftOut.clear();
}
