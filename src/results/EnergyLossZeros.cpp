#include "results/EnergyLossZeros.h"

#include "data/ZeroArrays.h"
#include "results/SResultELoss.h"

#include <cstdint>
#include <vector>

namespace {

// Every array of numbers of the electric families, in one fixed order,
// handed to visit(std::vector<double>&).
template <typename Visit>
void VisitElectricArrays(SResultELoss& r, Visit& visit)
{
    for (const int q : {SResultELoss::ELossElectric, SResultELoss::dEdSElectric}) {
        const auto quantity = static_cast<std::size_t>(q);
        for (auto* family : {&r.m_depth, &r.m_radial, &r.m_lateralX, &r.m_lateralY}) {
            SDistribution1D& d = (*family)[quantity];
            for (std::vector<double>* list :
                 {&d.m_position, &d.m_value, &d.m_error, &d.m_cumulative, &d.m_cumulativeError})
                visit(*list);
        }
        SDistribution2D& grid = r.m_spatial[quantity];
        visit(grid.m_position);
        for (std::vector<std::vector<double>>* rows : {&grid.m_value, &grid.m_error})
            for (std::vector<double>& row : *rows)
                visit(row);
    }
}

}  // namespace

void LeaveOutElectricZeros(SResultELoss& record)
{
    LeaveOutZerosOf(record.m_leftOutZeros, [&](auto&& visit) { VisitElectricArrays(record, visit); });
}

void RestoreElectricZeros(SResultELoss& record)
{
    RestoreZerosOf(record.m_leftOutZeros, [&](auto&& visit) { VisitElectricArrays(record, visit); });
}

const SResultELoss& WholeRecord(const SResultELoss& record, SResultELoss& scratch)
{
    if (record.m_leftOutZeros.empty())
        return record;
    scratch = record;
    RestoreElectricZeros(scratch);
    return scratch;
}
