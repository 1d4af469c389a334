#pragma once

#include <QLocale>
#include <QString>

// The number forms the result windows write and read, with the decimal
// separator of a locale and never its grouping.
//
// Exponent form: one digit before the separator, `significant` digits in all,
// "E", the exponent's sign and its digits without leading zeros:
//   ExponentForm(12345.678, 5) = "1.2346E+4", ExponentForm(0.25, 5) = "2.5000E-1",
//   ExponentForm(0, 4) = "0.000E+0".
//
// General form: the shortest text of up to 15 significant digits; plain
// decimals for 1e-5 <= |value| < 1e15, otherwise mantissa, "E", a minus sign
// for a negative exponent and its digits: 8047.83, 0.001, 1E-7, 1.5E20, 0.
//
// Fixed form: at least one integer digit and up to `decimals` decimals,
// trailing zeros dropped: FixedForm(1234.56789, 3) = "1234.568", 2.5 -> "2.5".
//
// Zero reads without a sign in every form, a negative zero and a negative
// value the fixed form rounds to zero too. Values that are not finite read
// "NAN", "INF" and "-INF" in every form.
QString ExponentForm(double value, int significant, const QLocale& locale = QLocale());
QString GeneralForm(double value, const QLocale& locale = QLocale());
QString FixedForm(double value, int decimals, const QLocale& locale = QLocale());

// A typed number in the locale: surrounding blanks allowed, group separators
// refused, exponent forms accepted. False, and value untouched, when the text
// is not a finite number.
bool ReadNumber(const QString& text, double& value, const QLocale& locale = QLocale());
