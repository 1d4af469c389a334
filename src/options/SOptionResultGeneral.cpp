#include "options/SOptionResultGeneral.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionResultGeneral& r)
{
    WriteLine(os, "[ResultGeneral]");
    WriteBool(os, r.DisplayGeneral);
    WriteBool(os, r.SaveFile);
    return os;
}

std::istream& operator>>(std::istream& is, SOptionResultGeneral& record)
{
    CTextStreamReader in(is, "ResultGeneral", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[ResultGeneral]");
    SOptionResultGeneral r;
    r.DisplayGeneral = in.ReadBool("DisplayGeneral");
    r.SaveFile = in.ReadBool("SaveFile");
    record = r;
    return is;
}
