#pragma once

#include <string>
#include <string_view>

// Text as it may be shown on a terminal or in a message box: a name the
// user gave (a file name, an argument) may hold control characters that a
// terminal would obey (ESC starts a sequence that sets the window title or
// clears the screen) or that would break a message into lines. Each control
// character is shown as its escape instead: "\a", "\b", "\t", "\n", "\v",
// "\f", "\r", or "\x" and two hexadecimal digits ("\x1b" for ESC, "\x7f"
// for DEL); a control character of the second set (U+0080 to U+009F) as
// "\u0080" to "\u009f", and each byte that is not part of UTF-8 text as
// "\x" and its two digits. Everything else, letters of any script included,
// stays as it is.

// A name inside a message: every control character escaped, line breaks too.
std::string PrintableName(std::string_view name);
// A whole message: as PrintableName, but its line breaks stay.
std::string PrintableText(std::string_view text);
