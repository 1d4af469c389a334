/*
 * Escapes text for display. Printable walks the bytes, passing printable ASCII and well-formed
 * UTF-8 through, and writes control characters as letter or hexadecimal escapes. SequenceLength
 * checks each multibyte sequence, and a byte that starts none is written as "\x" and two digits.
 * The two public functions differ only in whether '\n' stays as it is.
 */
#include "platform/PrintableText.h"

#include <cstdio>

namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%0*x", prefix, digits, value);
    out += text;
}

void AppendControl(std::string& out, unsigned char c)
{
    // Indexed by c - 7: 7 gives 'a', 9 gives 't', 13 gives 'r'.
    static constexpr char Letters[] = "abtnvfr";  // 7 to 13
    if (c >= 7 && c <= 13) {
        out += '\\';
        out += Letters[c - 7];
    } else {
        AppendHex(out, "\\x", c, 2);
    }
}

// The length of the UTF-8 sequence that starts at text[at], 0 when none
// starts there (a byte that continues a sequence, a sequence cut short, an
// overlong form or a value past U+10FFFF or among the surrogates).
std::size_t SequenceLength(std::string_view text, std::size_t at, unsigned& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    // A continuation byte (0x80 to 0xBF) gives 0 here; a lead of 0xF8 or above is refused on the
    // next line.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8 || at + length > text.size())
        return 0;
    // 0x7F >> length keeps just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length, the least value each length may carry: C0 80 decodes to 0, below 0x80, so
    // that overlong form gives 0.
    static constexpr unsigned Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string Printable(std::string_view text, bool keepLineBreaks)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if ((c < 0x20 && !(keepLineBreaks && c == '\n')) || c == 0x7F)
                AppendControl(out, c);
            else
                out += static_cast<char>(c);
            ++at;
            continue;
        }
        unsigned code = 0;
        const std::size_t length = SequenceLength(text, at, code);
        if (length == 0)
            AppendHex(out, "\\x", c, 2);
        else if (code <= 0x9F)
            AppendHex(out, "\\u", code, 4);
        else
            out.append(text.substr(at, length));
        // An invalid lead advances one byte only, so the bytes after it are examined afresh.
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace

std::string PrintableName(std::string_view name) { return Printable(name, false); }

std::string PrintableText(std::string_view text) { return Printable(text, true); }
