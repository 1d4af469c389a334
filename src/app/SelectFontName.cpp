/*
 * Picks the interface font family from the operating system's name and major version: Windows NT
 * by its version, other Windows systems one fixed family, any other system the platform's font.
 */
#include "app/SelectFontName.h"

#include "platform/COSVersion.h"

QString SelectFontName(const COSVersion& os, const QString& platformFont)
{
    const QString name = QString::fromStdString(os.GetOSName());
    if (name == QLatin1String("Windows NT")) {
        // The major version's leading decimal digits.
        const std::string major = os.GetMajorVersion();
        int version = 0;
        for (char c : major) {
            if (c < '0' || c > '9')
                break;
            version = version * 10 + (c - '0');
            // Stops past 1000 so a long run of digits cannot overflow; "10.0" reads 10, and "abc"
            // reads 0, which picks the older family.
            if (version > 1000)
                break;
        }
        return version >= 5 ? QStringLiteral("Tahoma") : QStringLiteral("Microsoft Sans Serif");
    }
    if (name.startsWith(QLatin1String("Windows")))
        return QStringLiteral("Microsoft Sans Serif");
    return platformFont;
}
