#pragma once

#include <QPointF>
#include <QString>

#include <vector>

struct SXRayArray;
struct SXRayPhiRhoZE;
struct SXRayPhiRhoZG;

// What the phi-rho-z window shows of one line: the generated curve of the
// line's shell and the emitted curve of the line against the depth below the
// surface (nm, positive), one point per depth bin but the last, in ascending
// depth, and the positive range a logarithmic axis is given. A bin counts into the depth
// range when its depth is above 0 and into the value range only when both
// curves are above 0 there (each rounded to 7 decimals).
struct PhiRhoZCurves {
    QString title;  // the chart title: "Phi Rho Z Curves Cu Ka1 "
    std::vector<QPointF> generated;
    std::vector<QPointF> emitted;
    double minX = 1e10;
    double maxX = 0.0;
    double minY = 1e10;
    double maxY = 0.0;
};

// The line of node types 23 (Ka1) to 31 (Ma), its name with a blank on each
// side: " Ka1 ". Empty outside.
QString PhiRhoZLineWord(int nodeType);

// Points for the bins the axis and both curves hold (never more).
PhiRhoZCurves ComputePhiRhoZCurves(const SXRayArray& depthAxis, const SXRayPhiRhoZG& generated,
                                   const SXRayPhiRhoZE& emitted, int nodeType, const QString& symbol);
