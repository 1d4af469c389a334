/*
 * Writes and reads the backscattered-electron record as text: eight scalars, then six statistics,
 * seven 1D distributions and the 2D spatial map. The reader fills a local record and moves it into
 * the caller's only after the last field has been read, so a throw partway leaves the caller's
 * record as it was.
 */
#include "results/SResultBSE.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SResultBSE& r)
{
    WriteInt32(os, r.m_nbBSE);
    WriteInt32(os, r.m_nbElectron);
    WriteDouble(os, r.m_coefficient);
    WriteDouble(os, r.m_coefficientError);
    WriteDouble(os, r.m_currentBSE);
    WriteDouble(os, r.m_currentIncident);
    WriteDouble(os, r.m_coefficientTheory);
    WriteDouble(os, r.m_coefficientReuter);
    // The member records go out in a fixed order that operator>> reads back in the same order, so
    // adding, removing or reordering a member means changing both lists alike.
    for (const SStat* stat : {&r.m_statCollision, &r.m_statExitX, &r.m_statExitY, &r.m_statExitEnergy,
                              &r.m_statMaxDepth, &r.m_statMeanDepth})
        os << *stat << '\n';
    for (const SDistribution1D* distribution :
         {&r.m_depth, &r.m_radial, &r.m_energy, &r.m_angular, &r.m_angularTheory, &r.m_lateralX, &r.m_lateralY})
        os << *distribution << '\n';
    os << r.m_spatial << '\n';
    return os;
}

std::istream& operator>>(std::istream& is, SResultBSE& record)
{
    SResultBSE r;
    {
        // The reader's block covers only the eight scalars, read in the order they were written;
        // the member records after it read themselves straight from is.
        CTextStreamReader in(is, "Backscattered electrons");
        r.m_nbBSE = in.ReadInt32("number backscattered");
        r.m_nbElectron = in.ReadInt32("number of electrons");
        r.m_coefficient = in.ReadDouble("coefficient");
        r.m_coefficientError = in.ReadDouble("coefficient error");
        r.m_currentBSE = in.ReadDouble("backscattered current");
        r.m_currentIncident = in.ReadDouble("incident current");
        r.m_coefficientTheory = in.ReadDouble("theoretical coefficient");
        r.m_coefficientReuter = in.ReadDouble("Reuter coefficient");
    }
    for (SStat* stat : {&r.m_statCollision, &r.m_statExitX, &r.m_statExitY, &r.m_statExitEnergy, &r.m_statMaxDepth,
                        &r.m_statMeanDepth})
        is >> *stat;
    for (SDistribution1D* distribution :
         {&r.m_depth, &r.m_radial, &r.m_energy, &r.m_angular, &r.m_angularTheory, &r.m_lateralX, &r.m_lateralY})
        is >> *distribution;
    is >> r.m_spatial;
    record = std::move(r);
    return is;
}
