#include "app/export/SaveDataText.h"

#include "data/TextStreamWriter.h"

namespace {

void Field(std::string& out, const std::string& text)
{
    out += text;
    out += '\t';
}

// A number of the data: 0 for a negative zero too (a distribution's energy
// changes keep their sign, and nothing times a negative is -0), as the
// result files write it.
std::string DataNumber(double value) { return FormatDouble(value == 0.0 ? 0.0 : value); }

}  // namespace

std::string ChartDataText(const SChartData& data)
{
    std::string out;
    Field(out, data.xTitle);
    switch (data.y.size()) {
    case 1: Field(out, data.yTitle); break;
    case 2:
        for (const char* name : {" Gen", " Emi"})
            Field(out, data.yTitle + name);
        break;
    default:
        for (const char* name : {" Total", " Background", " Characteristic"})
            Field(out, data.yTitle + name);
        break;
    }
    out += '\n';
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        Field(out, DataNumber(data.x[i]));
        for (const auto& series : data.y)
            Field(out, i < series.size() ? DataNumber(series[i]) : std::string());
        out += '\n';
    }
    return out;
}

std::string TableDataText(const std::vector<std::vector<std::string>>& rows)
{
    std::string out;
    for (const auto& row : rows) {
        for (const auto& cell : row)
            Field(out, cell);
        out += '\n';
    }
    return out;
}
