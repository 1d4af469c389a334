// The option half of a simulation file: any bytes are read or refused with
// CFileFormatError; a half read is written and reads back.

#include "FuzzSupport.h"

#include "options/SOption.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SOption option;
    try {
        in >> option;
    } catch (const CFileFormatError&) {
        return 0;
    }
    std::ostringstream out;
    out << option;
    std::istringstream again(out.str());
    SOption back;
    try {
        again >> back;
    } catch (const CFileFormatError&) {
        fuzz::Require(false, "an option half written reads back");
    }
    fuzz::Require(back.m_count == option.m_count, "the configuration count reads back");
    return 0;
}
