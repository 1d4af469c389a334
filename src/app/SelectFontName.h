#pragma once

#include <QString>

class COSVersion;

// The interface font of the program's windows: "Tahoma" on Windows NT 5 and
// later, "Microsoft Sans Serif" on older Windows systems, and on every other
// system the platform's own font, platformFont.
QString SelectFontName(const COSVersion& os, const QString& platformFont);
