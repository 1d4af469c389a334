#include "forms/NumberForm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QString NotFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The value rounded to `significant` digits: its sign, its digits without the
// decimal point and the decimal exponent of the first digit.
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Digits Decompose(double value, int significant)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
    Digits d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

std::string WithoutTrailingZeros(std::string digits)
{
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

QString Join(const std::string& integer, const std::string& fraction, const QLocale& locale)
{
    QString text = QString::fromStdString(integer);
    if (!fraction.empty())
        text += locale.decimalPoint() + QString::fromStdString(fraction);
    return text;
}

}  // namespace

QString ExponentForm(double value, int significant, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    if (significant < 1)
        significant = 1;
    // A negative zero reads as zero.
    const Digits d = Decompose(value == 0.0 ? 0.0 : value, significant);
    const int exponent = value == 0.0 ? 0 : d.exponent;
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += Join(d.digits.substr(0, 1), d.digits.substr(1), locale);
    text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    text += QString::number(std::abs(exponent));
    return text;
}

QString GeneralForm(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    if (value == 0.0)
        return QStringLiteral("0");
    const Digits d = Decompose(value, 15);
    const std::string digits = WithoutTrailingZeros(d.digits);
    QString text = d.negative ? QStringLiteral("-") : QString();
    if (d.exponent >= 15 || std::fabs(value) < 1e-5) {
        text += Join(digits.substr(0, 1), digits.substr(1), locale);
        text += QStringLiteral("E") + QString::number(d.exponent);
        return text;
    }
    if (d.exponent < 0)
        return text + Join("0", std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits, locale);
    const std::size_t integerDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (digits.size() <= integerDigits)
        return text + Join(digits + std::string(integerDigits - digits.size(), '0'), "", locale);
    return text + Join(digits.substr(0, integerDigits), digits.substr(integerDigits), locale);
}

QString FixedForm(double value, int decimals, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    if (decimals < 0)
        decimals = 0;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    std::string fraction;
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        fraction = text.substr(point + 1);
        text.erase(point);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    if (text == "-0" && fraction.empty())
        text = "0";
    return Join(text, fraction, locale);
}

bool ReadNumber(const QString& text, double& value, const QLocale& locale)
{
    QLocale reader = locale;
    reader.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double read = reader.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}
