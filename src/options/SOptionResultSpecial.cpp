#include "options/SOptionResultSpecial.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const SOptionResultSpecial&)
{
    WriteLine(os, "[ResultSpecial]");
    return os;
}

std::istream& operator>>(std::istream& is, SOptionResultSpecial&)
{
    CTextStreamReader in(is, "ResultSpecial", CTextStreamReader::ELayout::Record);
    // The header alone, before the empty line that closes the record.
    in.LastItemNext();
    in.ExpectWord("[ResultSpecial]");
    return is;
}
