#include "data/SStat.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SStat& r)
{
    WriteInt32(os, r.m_count);
    WriteDouble(os, r.m_sum);
    WriteDouble(os, r.m_sumSquares);
    WriteDouble(os, r.m_max);
    WriteDouble(os, r.m_min);
    return os;
}

std::istream& operator>>(std::istream& is, SStat& record)
{
    CTextStreamReader in(is, "Statistic");
    SStat r;
    r.m_count = in.ReadInt32("count");
    r.m_sum = in.ReadDouble("sum");
    r.m_sumSquares = in.ReadDouble("sum of squares");
    r.m_max = in.ReadDouble("maximum");
    r.m_min = in.ReadDouble("minimum");
    record = r;
    return is;
}
