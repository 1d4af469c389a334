#pragma once

#include "xray/SResultXRay.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A run point that computes no X-rays keeps the record its X-ray handle laid
// out: axes, elements, flags, film values and line coefficients, and every
// intensity array sized and holding zeros, which are most of its memory.
//
// LeaveOutZeroArrays empties each array of numbers of the record that holds
// only zeros (bit for bit: a negative zero stays) and notes its length in
// the record's LeftOutZeros; RestoreZeroArrays gives each its length back,
// filled with zeros, which is the record as it was, bit for bit. The records
// of the tree (regions, elements, curves, lines) stay, so that both find the
// arrays in the same order. Leaving out twice does nothing more; restoring a
// whole record does nothing.
void LeaveOutZeroArrays(SResultXRay& record);
void RestoreZeroArrays(SResultXRay& record);
// The spectrum's channel centres are left out with the zeros where they are
// those its axis lays out (AxisCentre, bit for bit), and laid out again.
//
// The same for a record that the X-ray handle set up without its arrays of
// zeros (CResultXRayHandle without X-rays): each array that the set-up lays
// out as zeros and left empty is left out as the zeros it would hold (as
// many as the windows, depth bins or channels of its axis; for the curves
// of an element, where its shell and line are present), a region's empty
// list of phi-rho-z curves of the bremsstrahlung as one a window (leading
// values 0, a curve of zeros a depth bin), and the spectrum's empty centres
// as those its axis lays out; none of them is laid out.
void LeaveOutZerosNotLaidOut(SResultXRay& record);

// Where the arrays that a record leaves out (LeftOutZeros) stood, found by
// the array left in their place, so that a writer writes the whole record
// without laying it out: an array of zeros, the spectrum's channel centres
// as its axis lays them out, or a region's list of window curves, each with
// its leading values at 0 and a curve of zeros. Built from the record, which
// must outlive it unchanged; a whole record leaves nothing out.
class CLeftOutArrays
{
public:
    // The curves of zeros that a list of window curves left out stands for.
    struct SZeroCurves {
        std::uint32_t m_count = 0;                 // 0: the list is kept as it stands
        std::span<const std::uint32_t> m_lengths;  // of the first curves; any after them are empty
        std::uint32_t Length(std::size_t curve) const { return curve < m_lengths.size() ? m_lengths[curve] : 0; }
    };

    CLeftOutArrays() = default;
    explicit CLeftOutArrays(const SResultXRay& record);

    // How many zeros array stands for; 0 for an array kept as it stands.
    template <typename T>
    std::uint32_t Zeros(const std::vector<T>& array) const
    {
        return LengthOf(&array, EKind::Zeros);
    }
    // How many centres of axis, from the first, are those it lays out
    // (AxisCentre) left out; 0 for centres kept as they stand.
    std::uint32_t AxisCentres(const SXRayArray& axis) const;
    SZeroCurves ZeroCurves(const std::vector<SXRayPhiRhoZGE>& curves) const;

private:
    enum class EKind { Zeros, AxisCentres, WindowCurves };
    struct SEntry {
        const void* m_array = nullptr;
        EKind m_kind = EKind::Zeros;
        std::uint32_t m_length = 0;
        std::size_t m_next = 0;  // of a list of window curves: where its curves' lengths begin
    };

    const SEntry* Find(const void* array, EKind kind) const;
    std::uint32_t LengthOf(const void* array, EKind kind) const;

    const std::vector<std::uint32_t>* m_lengths = nullptr;
    std::vector<SEntry> m_entries;  // those left out, by the address of their array
};
