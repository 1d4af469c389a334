/*
 * Writes and reads the energy-loss record as text: the electron count, the six statistics, the
 * four 1D families in quantity order, then the six 2D maps. A record that left out its electric
 * zero arrays is written in the form of the whole record, so the file holds every array either
 * way.
 */
#include "results/SResultELoss.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "results/EnergyLossZeros.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SResultELoss& r)
{
    // The whole form is built into the local whole by WholeRecord and written through this same
    // operator.
    if (!r.m_leftOutZeros.empty()) {
        SResultELoss whole;
        return os << WholeRecord(r, whole);
    }
    WriteInt32(os, r.m_nbElectron);
    for (const SStat& stat : r.m_stat)
        os << stat << '\n';
    for (const auto* family : {&r.m_depth, &r.m_radial, &r.m_lateralX, &r.m_lateralY})
        for (const SDistribution1D& distribution : *family)
            os << distribution << '\n';
    for (const SDistribution2D& distribution : r.m_spatial)
        os << distribution << '\n';
    return os;
}

std::istream& operator>>(std::istream& is, SResultELoss& record)
{
    // m_leftOutZeros is never read, so a record read back is always a whole record.
    SResultELoss r;
    {
        CTextStreamReader in(is, "Energy loss");
        r.m_nbElectron = in.ReadInt32("number of electrons");
    }
    for (SStat& stat : r.m_stat)
        is >> stat;
    for (auto* family : {&r.m_depth, &r.m_radial, &r.m_lateralX, &r.m_lateralY})
        for (SDistribution1D& distribution : *family)
            is >> distribution;
    for (SDistribution2D& distribution : r.m_spatial)
        is >> distribution;
    record = std::move(r);
    return is;
}
