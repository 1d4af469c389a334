/*
 * Builds the rows of the line intensity table from one element record. It walks the elements up to
 * NbElement, never past the stored ones. For each element, every line of XRayLines that
 * IsLineFlagged accepts adds a row with the line's name, Z, line energy and detected intensity.
 */
#include "app/results/IntensityRows.h"

#include "forms/NumberForm.h"
#include "xray/SXRayCharacteristic.h"
#include "xray/XRayLines.h"

#include <algorithm>

std::vector<IntensityRow> ComputeIntensityRows(const SXRayCharacteristic& characteristic, const QLocale& locale)
{
    std::vector<IntensityRow> rows;
    const std::size_t count =
        std::min(characteristic.Element.size(), static_cast<std::size_t>(characteristic.NbElement));
    for (std::size_t i = 0; i < count; ++i) {
        const SXRayElement& e = characteristic.Element[i];
        for (const SXRayLineInfo& line : XRayLines) {
            if (!IsLineFlagged(e, line))
                continue;
            rows.push_back({QString::fromLatin1(line.name), QString::number(e.Z),
                            GeneralForm(LineEnergyOf(e.Z, line), locale),
                            ExponentForm(e.Line[static_cast<std::size_t>(line.lineIndex)].Detected, 4, locale)});
        }
    }
    return rows;
}
