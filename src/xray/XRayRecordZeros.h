#pragma once

#include <cstdint>

struct SResultXRay;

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
// The same for a record whose spectrum was laid out without its channels
// (CResultXRayHandle::SetUpSpectrum): each empty per-channel array of its
// states is left out as the channels zeros it would hold.
void LeaveOutZeroArrays(SResultXRay& record, std::uint32_t channels);

// The whole record: record itself when nothing is left out, otherwise
// scratch made a whole copy of it. A scratch kept from one record to the
// next keeps its arrays, so that records written one after the other take
// no new memory.
const SResultXRay& WholeRecord(const SResultXRay& record, SResultXRay& scratch);
