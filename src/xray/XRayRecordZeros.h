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

// The whole record: record itself when nothing is left out, otherwise
// scratch made a whole copy of it. A scratch kept from one record to the
// next keeps its arrays, so that records written one after the other take
// no new memory.
const SResultXRay& WholeRecord(const SResultXRay& record, SResultXRay& scratch);
