#pragma once

#include "app/results/CResultWindow.h"
#include "app/results/ChartAxisRules.h"
#include "app/results/SpectrumSeries.h"

#include <vector>

class CChartView;
class QLabel;
class QListWidget;
class QTableWidget;

// The X-ray spectrum of a run point (node type 32) or of one line (34 to 42):
// "Total" (red), "Background" (green) and "Characteristic" (yellow) against
// energy. Below the chart: the check list ("Total", "Background",
// "Characteristic", "X Axis Log", "Y Axis Log"), the sums of the curves
// ("Intensity") and the editable axis range ("X Min" ... "Y Max"), both in
// the five-digit exponent form; the status bar reads out the energy and the
// intensity under the mouse inside the plot area.
//
// Every click in the check list fits the Y range to the reference curve
// (Total when shown, else Characteristic when shown, else Background) and
// keeps the X range. A typed range value is checked first; a refused one shows
// its message and leaves the range and the typed text as they are. A log axis
// whose range starts at 0 or below shows the positive range of the points
// while the cells keep the range as typed.
class TFMDISpectrumXRay : public CResultWindow
{
    Q_OBJECT

public:
    TFMDISpectrumXRay(QWidget* parent, const SNodeData* node, const std::vector<double>* energies,
                      const std::vector<double>* total, const std::vector<double>* background,
                      const std::vector<double>* characteristic, const QString& caption, const QString& symbol);

    CChartView* Chart() const { return m_chart; }
    QListWidget* CheckList() const { return m_checkList; }
    QTableWidget* SumList() const { return m_sumList; }
    QTableWidget* RangeList() const { return m_rangeList; }
    QLabel* StatusPanel(int index) const { return m_panels[index]; }
    const SpectrumRange& Range() const { return m_range; }

    // The range onto both axes, as fixed ranges.
    void SetAxisRange();
    // The check list onto the axes and curves, and the range into its cells.
    void UpdateChart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the window, top to bottom: the chart with its three
    // curves, the panel of the check list, sums and range, the status bar.
    QWidget* CreateChart(const QString& title);
    QWidget* CreatePanel();
    QWidget* CreateStatusBar();
    void CheckListClick();
    void RangeEdited(int row, int column);
    void MouseMove(const QPoint& position);
    bool Checked(int item) const;

    CChartView* m_chart;
    QListWidget* m_checkList;
    QTableWidget* m_sumList;
    QTableWidget* m_rangeList;
    QLabel* m_panels[2];
    SpectrumSeries m_series;
    SpectrumRange m_range;
    SPositiveRange m_positiveX;
    SPositiveRange m_positiveY;
};
