#pragma once

#include <QPen>

#include <utility>
#include <vector>

class CChartView;
class QLineSeries;

// The pens a chart is printed with, while the guard lives: the first three
// series solid, dashed and dotted, two pixels wide, in their own colours.
// The pens they had come back when the guard goes, however it goes.
class CPrintPens
{
public:
    explicit CPrintPens(CChartView& chart);
    ~CPrintPens();
    CPrintPens(const CPrintPens&) = delete;
    CPrintPens& operator=(const CPrintPens&) = delete;

private:
    std::vector<std::pair<QLineSeries*, QPen>> m_saved;
};
