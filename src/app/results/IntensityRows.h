#pragma once

#include <QLocale>
#include <QString>

#include <vector>

struct SXRayCharacteristic;

// One row of the line intensity table: "Line", "Z", "Energy" (eV, general
// form) and "I Detect" (four-digit exponent form).
struct IntensityRow {
    QString line;
    QString z;
    QString energy;
    QString detected;
};

// A row per computed line (shell and line flag set) of every element of the
// record, elements in order, lines in the order Ka1 ... Ma.
std::vector<IntensityRow> ComputeIntensityRows(const SXRayCharacteristic& characteristic,
                                               const QLocale& locale = QLocale());
