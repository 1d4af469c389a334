#pragma once

#include "app/results/CResultWindow.h"
#include "data/SDistribution1D.h"

class CChartView;
class QListWidget;
class QListWidgetItem;

// The chart of one electron distribution (node types 1 to 22): one red line
// over the channels, and below it the check list "X Axis Log" / "Y Axis Log"
// ("X Axis Log" greyed for the lateral distributions). The points are taken
// from the distribution when the window is built; the window never reads the
// distribution again.
class TFMDIDistribution : public CResultWindow
{
    Q_OBJECT

public:
    TFMDIDistribution(const SNodeData* node, const SDistribution1D* distribution, const QString& caption,
                      QWidget* parent = nullptr);

    CChartView* Chart() const { return m_chart; }
    QListWidget* CheckList() const { return m_checkList; }
    QListWidgetItem* XAxisLogItem() const;
    QListWidgetItem* YAxisLogItem() const;

private:
    void CheckListChanged(QListWidgetItem* item);

    CChartView* m_chart = nullptr;
    QListWidget* m_checkList = nullptr;
};
