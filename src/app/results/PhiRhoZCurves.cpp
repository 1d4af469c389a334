/*
 * Turns the stored phi-rho-z arrays of one line into the two chart curves and their positive
 * ranges. ComputePhiRhoZCurves uses PhiRhoZLineWord in its title, and the window caption uses it
 * too.
 */
#include "app/results/PhiRhoZCurves.h"

#include "forms/CGenFunctionForm.h"
#include "xray/SXRayArray.h"
#include "xray/SXRayPhiRhoZE.h"
#include "xray/SXRayPhiRhoZG.h"
#include "xray/XRayLines.h"

#include <algorithm>

QString PhiRhoZLineWord(int nodeType)
{
    // Node type 23 maps to the first entry of XRayLines; any type outside the table gives an empty
    // word.
    const int line = nodeType - 23;
    if (line < 0 || line >= static_cast<int>(XRayLines.size()))
        return {};
    return QStringLiteral(" ") + QString::fromLatin1(XRayLines[static_cast<std::size_t>(line)].name)
           + QStringLiteral(" ");
}

PhiRhoZCurves ComputePhiRhoZCurves(const SXRayArray& depthAxis, const SXRayPhiRhoZG& generated,
                                   const SXRayPhiRhoZE& emitted, int nodeType, const QString& symbol)
{
    PhiRhoZCurves c;
    c.title = QStringLiteral("Phi Rho Z Curves ") + symbol + PhiRhoZLineWord(nodeType);
    const std::size_t bins = std::min({static_cast<std::size_t>(std::max(0, depthAxis.NbBin)),
                                       depthAxis.Centre.size(), generated.Curve.size(), emitted.Curve.size()});
    // Writing i + 1 < bins drops the last bin and cannot wrap when bins is 0, unlike bins - 1.
    // With 50 bins, 49 points are made.
    for (std::size_t i = 0; i + 1 < bins; ++i) {
        const double depth = -depthAxis.Centre[i];
        const double g = generated.Curve[i].Generated;
        const double e = emitted.Curve[i].Emitted;
        c.generated.emplace_back(depth, g);
        c.emitted.emplace_back(depth, e);
        // Rounding to 7 decimals keeps values such as 1e-8 out of the ranges. When no bin
        // qualifies, minX and minY keep 1e10 and the maxima keep 0.
        if (CGenFunctionForm::RoundDecimal(depth, 7) > 0.0) {
            c.minX = std::min(c.minX, depth);
            c.maxX = std::max(c.maxX, depth);
        }
        if (CGenFunctionForm::RoundDecimal(g, 7) > 0.0 && CGenFunctionForm::RoundDecimal(e, 7) > 0.0) {
            c.minY = std::min({c.minY, g, e});
            c.maxY = std::max({c.maxY, g, e});
        }
    }
    // The depth axis runs from the deepest bin up; the curves are drawn and
    // exported in ascending depth.
    const auto byDepth = [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); };
    std::stable_sort(c.generated.begin(), c.generated.end(), byDepth);
    std::stable_sort(c.emitted.begin(), c.emitted.end(), byDepth);
    return c;
}
