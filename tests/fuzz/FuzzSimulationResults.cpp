// The result half of a simulation file: any bytes are read or refused with
// CFileFormatError.

#include "FuzzSupport.h"

#include "data/CFileFormatError.h"
#include "run/SResult.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SResult result;
    try {
        in >> result;
    } catch (const CFileFormatError&) {
    }
    return 0;
}
