#pragma once

// Rounds value to the given count of decimals, halves away from zero.
// The one rounding rule of the whole program: option handles, composition
// calculations, progress display and result windows all go through it.
// Works in floating point throughout (never through an int cast), so values
// beyond the range of an int round correctly; a negative count of decimals
// rounds to tens, hundreds and so on. A finite value too large to be scaled
// is returned unchanged.
double RoundDecimal(double value, int decimals);
