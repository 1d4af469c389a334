#pragma once

#include <string>
#include <vector>

// The text Save Data writes: one line per record ended by a line feed, every
// field followed by a tab (the last one too); numbers in the "%g" form with
// six significant digits and "." whatever the locale, zero as "0" whatever
// its sign; texts as they stand.

// The points of a chart window: the X values and one, two or three Y series
// read at the same index (a series shorter than X leaves its field empty).
// The header names them from the bottom and left axis titles:
//   one series:    X, Y
//   two series:    X, "Y Gen", "Y Emi"
//   three series:  X, "Y Total", "Y Background", "Y Characteristic"
struct SChartData {
    std::string xTitle;
    std::string yTitle;
    std::vector<double> x;
    std::vector<std::vector<double>> y;
};

std::string ChartDataText(const SChartData& data);

// The cells of a table, row by row, its header row included.
std::string TableDataText(const std::vector<std::vector<std::string>>& rows);
