#include "options/SOptionBool.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

// The value and one empty line; the display name is not stored.
std::ostream& operator<<(std::ostream& os, const SOptionBool& record)
{
    WriteBool(os, record.m_value);
    WriteLine(os, "");
    return os;
}

// Reads the value only; the display name stays.
std::istream& operator>>(std::istream& is, SOptionBool& record)
{
    CTextStreamReader reader(is, "Named value");
    record.m_value = reader.ReadBool("value");
    return is;
}
