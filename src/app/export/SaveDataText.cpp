#include "app/export/SaveDataText.h"

#include "data/TextStreamWriter.h"

namespace {

void Field(std::string& out, const std::string& text)
{
    out += text;
    out += '\t';
}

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
        Field(out, FormatDouble(data.x[i]));
        for (const auto& series : data.y)
            Field(out, i < series.size() ? FormatDouble(series[i]) : std::string());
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
