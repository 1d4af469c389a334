#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// Writers of the text form shared by the simulation file and the result
// files written through streams: one value per line, each line ended by a
// line feed alone. Numbers are formatted independently of any locale and
// of the stream's flags.

// Doubles in the general form with six significant digits, as "%g" writes
// them: 0.6108652381980153 -> "0.610865", 20000 -> "20000", 1e-7 -> "1e-07".
std::string FormatDouble(double value);
// The same text written at first, which has room for kFormattedDoubleSize
// characters; returns the end of the text.
constexpr std::size_t kFormattedDoubleSize = 32;
char* FormatDoubleTo(char* first, double value);

void WriteLine(std::ostream& os, std::string_view line);
void WriteInt32(std::ostream& os, std::int32_t value);
void WriteUnsigned(std::ostream& os, std::uint32_t value);
// A model or type code: its signed value, -128 to 127, never a character.
void WriteCode(std::ostream& os, std::int8_t value);
void WriteBool(std::ostream& os, bool value);
void WriteDouble(std::ostream& os, double value);
// A text line. A text longer than maxLength characters is written as an
// empty line. A line feed inside the text would end the line early and
// shift everything after it; it is written as a blank.
void WriteText(std::ostream& os, const std::string& text, std::size_t maxLength);
// count copies of text one after the other, written in blocks of many
// copies: the arrays of zeros a record stands for cost no formatting.
void WriteRepeated(std::ostream& os, std::string_view text, std::size_t count);
