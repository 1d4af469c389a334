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
    in.ExpectWord("[ResultSpecial]");
    return is;
}
