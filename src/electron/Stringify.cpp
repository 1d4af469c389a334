#include "electron/Stringify.h"

#include <locale>
#include <sstream>

std::string stringify(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    if (!(stream << value))
        throw BadConversion("stringify(double)");
    return stream.str();
}
