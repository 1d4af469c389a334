#pragma once

#include <string>
#include <string_view>

// How bytes show that they are UTF-16 text, as an editor's "Unicode" saves
// it, in the words of a message: "it begins with the byte-order mark of
// UTF-16" (FF FE or FE FF), "every other byte of it is 0" (UTF-16 of Latin
// text without a mark, two bytes or more); empty for any other bytes.
std::string WhyUtf16(std::string_view bytes);
