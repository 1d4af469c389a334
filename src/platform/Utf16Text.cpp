/*
 * Recognises UTF-16 text by a byte-order mark or by zeros at every other position.
 */
#include "platform/Utf16Text.h"

namespace {

// Whether every other byte from first on is 0.
bool EveryOtherZero(std::string_view bytes, std::size_t first)
{
    for (std::size_t k = first; k < bytes.size(); k += 2)
        if (bytes[k] != '\0')
            return false;
    return true;
}

}  // namespace

std::string WhyUtf16(std::string_view bytes)
{
    if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff"))
        return "it begins with the byte-order mark of UTF-16";
    // The size guard keeps shorter texts out, for which a scan from position 1 takes no step and
    // reports true.
    if (bytes.size() >= 2 && (EveryOtherZero(bytes, 0) || EveryOtherZero(bytes, 1)))
        return "every other byte of it is 0";
    return {};
}
