#include "dialogs/CLocaleNumber.h"

#include <QLocale>

namespace {

QLocale ReadingLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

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
    const QString text = locale.toString(value, 'g', 15);
    // Fifteen digits show what the user typed; a value that needs more to be
    // read back the same (a computed one) gets the digits it needs.
    double back = 0.0;
    if (ToReal(text, back) && back == value)
        return text;
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString CLocaleNumber::FromInt(std::int64_t value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(value));
}
