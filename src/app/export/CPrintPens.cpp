/*
 * Sets print pens on at most the first three series, saving each original pen for the destructor
 * to restore.
 */
#include "app/export/CPrintPens.h"

#include "app/results/CChartView.h"

#include <QLineSeries>

CPrintPens::CPrintPens(CChartView& chart)
{
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    for (int s = 0; s < chart.SeriesCount() && s < 3; ++s) {
        QLineSeries* series = chart.Series(s);
        // The pen is saved before it changes, so the destructor puts back exactly this one.
        m_saved.emplace_back(series, series->pen());
        QPen pen = series->pen();
        pen.setStyle(styles[s]);
        pen.setWidth(2);
        series->setPen(pen);
    }
}

CPrintPens::~CPrintPens()
{
    for (auto& [series, pen] : m_saved)
        series->setPen(pen);
}
