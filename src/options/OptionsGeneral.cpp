#include "options/OptionsGeneral.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

namespace {
constexpr std::size_t kMaxFileNameLength = 255;
}

std::ostream& operator<<(std::ostream& os, const OptionsGeneral& record)
{
    WriteLine(os, "[General]");
    WriteText(os, record.FileName, kMaxFileNameLength);
    return os;
}

// A configuration read from a simulation file never carries the default
// name, and its numbers came through six significant digits.
std::istream& operator>>(std::istream& is, OptionsGeneral& record)
{
    // No empty line stands before the header: it follows the configuration
    // count, or the empty line after the folders before, which their reader
    // takes.
    CTextStreamReader reader(is, "General", CTextStreamReader::ELayout::Nested);
    reader.ExpectWord("[General]");
    const std::string fileName = reader.ReadText("FileName");
    record.SetFileName(fileName, false);
    record.m_throughSimulationFile = true;
    return is;
}
