#pragma once

struct SResultELoss;

// Without an electric field the electric quantities of an energy-loss record
// (ELossElectric, dEdSElectric) hold only zeros, and nothing shows them: a
// run point keeps its record without those arrays.
//
// LeaveOutElectricZeros empties each array of numbers of the two electric
// families that holds only zeros (bit for bit: a negative zero stays), the
// channel centres as well as the values, and notes its length in the
// record's m_leftOutZeros; RestoreElectricZeros gives each its length back,
// filled with zeros, which is the record as it was, bit for bit. The
// distributions themselves, their layouts and the rows of their x-y grids
// stay. Leaving out twice does nothing more; restoring a whole record does
// nothing.
void LeaveOutElectricZeros(SResultELoss& record);
void RestoreElectricZeros(SResultELoss& record);

// The whole record: record itself when nothing is left out, otherwise
// scratch made a whole copy of it. A scratch kept from one record to the
// next keeps its arrays, so that records written one after the other take
// no new memory.
const SResultELoss& WholeRecord(const SResultELoss& record, SResultELoss& scratch);
