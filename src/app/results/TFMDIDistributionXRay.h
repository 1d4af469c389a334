#pragma once

#include "app/results/CResultWindow.h"
#include "app/results/PhiRhoZCurves.h"

class CChartView;
class QListWidget;
struct SXRayArray;
struct SXRayPhiRhoZE;
struct SXRayPhiRhoZG;

// The phi-rho-z window of one line of one element in one region: the shell's
// generated curve ("Generated", red) and the line's emitted curve ("Emitted",
// green) against depth, with a legend, the "X Axis Log" / "Y Axis Log"
// switches, and the chart's zoom and undo. Keeps its own copy of the points.
class TFMDIDistributionXRay : public CResultWindow
{
    Q_OBJECT

public:
    TFMDIDistributionXRay(QWidget* parent, const SNodeData* node, const SXRayArray* depthAxis,
                          const SXRayPhiRhoZG* generated, const SXRayPhiRhoZE* emitted, const QString& caption,
                          const QString& symbol);

    CChartView* Chart() const { return m_chart; }
    QListWidget* CheckList() const { return m_checkList; }
    const PhiRhoZCurves& Curves() const { return m_curves; }

private:
    void CheckListClick();

    CChartView* m_chart;
    QListWidget* m_checkList;
    PhiRhoZCurves m_curves;
};
