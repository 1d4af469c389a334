#include "options/SOptionAdvanced.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionAdvanced& r)
{
    WriteLine(os, "[Advanced]");
    os << r.NbFilm << r.NbWindow << r.ThrowWarning;
    WriteDouble(os, r.FactorB);
    WriteDouble(os, r.FactorK);
    WriteDouble(os, r.FactorL);
    WriteDouble(os, r.FactorM);
    return os;
}

// Only the values of the named values are read; their display names stay.
std::istream& operator>>(std::istream& is, SOptionAdvanced& record)
{
    CTextStreamReader in(is, "Advanced", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[Advanced]");
    SOptionAdvanced r = record;
    // Each named value is followed by the empty line of its name.
    in.NamedValueNext();
    r.NbFilm.m_value = in.ReadInt32("NbFilm");
    in.NamedValueNext();
    r.NbWindow.m_value = in.ReadInt32("NbWindow");
    in.NamedValueNext();
    r.ThrowWarning.m_value = in.ReadBool("ThrowWarning");
    r.FactorB = in.ReadDouble("FactorB");
    r.FactorK = in.ReadDouble("FactorK");
    r.FactorL = in.ReadDouble("FactorL");
    r.FactorM = in.ReadDouble("FactorM");
    record = std::move(r);
    return is;
}
