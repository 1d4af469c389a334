#include "dialogs/CLocaleNumber.h"

#include <QLocale>

#include <cmath>

namespace {

QLocale ReadingLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

// text, value in the exponent form, as plain decimals where the general form
// writes them: down to 1e-5 (a solid angle of 4e-5 sr reads 0.00004); below
// that, and from 1e-4 on, the text stays as it is.
QString PlainDown(double value, const QString& text, const QLocale& locale)
{
    const double size = std::abs(value);
    if (!(size >= 1e-5 && size < 1e-4))
        return text;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        digits += c.isDigit() ? 1 : 0;
    }
    const QString plain = locale.toString(value, 'f', 4 + digits);
    double back = 0.0;
    return CLocaleNumber::ToReal(plain, back) && back == value ? plain : text;
}

}  // namespace

bool CLocaleNumber::ToReal(const QString& text, double& value)
{
    bool ok = false;
    const double converted = ReadingLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        value = converted;
    return ok;
}

bool CLocaleNumber::ToInt32(const QString& text, std::int32_t& value)
{
    bool ok = false;
    const int converted = ReadingLocale().toInt(text.trimmed(), &ok);
    if (ok)
        value = converted;
    return ok;
}

QString CLocaleNumber::FromReal(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'g', 15);
    // Fifteen digits show what the user typed; a value that needs more to be
    // read back the same (a computed one) gets the digits it needs.
    double back = 0.0;
    if (!(ToReal(text, back) && back == value))
        text = locale.toString(value, 'g', QLocale::FloatingPointShortest);
    return PlainDown(value, text, locale);
}

QString CLocaleNumber::ConversionHint(const QString& text)
{
    const QString point = QLocale().decimalPoint();
    const QString other = point == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    if (!text.contains(other))
        return QStringLiteral("Try a numerical value.");
    return "Try a numerical value with '" + point + "' as the decimal separator.";
}

QString CLocaleNumber::FromInt(std::int64_t value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(value));
}
