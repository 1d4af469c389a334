#pragma once

#include <QString>

#include <cstdint>

// Numbers typed into and shown by the option dialogs, in the user's locale.
// Reading refuses the locale's group separator ("1,000" fails where ',' groups
// thousands) and an empty text; integers are signed 32-bit decimals. Showing
// uses the shortest general form with at most 15 significant digits, or the
// digits a value needs to be read back unchanged, with plain decimals from
// 1e-5 on (0.00004, not 4E-05).
class CLocaleNumber
{
public:
    // True when text converts; value is left alone otherwise.
    static bool ToReal(const QString& text, double& value);
    static bool ToInt32(const QString& text, std::int32_t& value);

    static QString FromReal(double value);

    // What to change in a text that does not convert: "Try a numerical
    // value.", naming the locale's decimal separator when the text holds the
    // other one ("1,5" where the separator is the point).
    static QString ConversionHint(const QString& text);
    static QString FromInt(std::int64_t value);
};
