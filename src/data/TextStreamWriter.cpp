#include "data/TextStreamWriter.h"

#include <charconv>
#include <ostream>

namespace {

template <typename T>
void WriteInteger(std::ostream& os, T value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\n';
    os.write(buffer, result.ptr - buffer + 1);
}

}  // namespace

std::string FormatDouble(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

void WriteLine(std::ostream& os, std::string_view line)
{
    os.write(line.data(), static_cast<std::streamsize>(line.size()));
    os.put('\n');
}

void WriteInt32(std::ostream& os, std::int32_t value) { WriteInteger(os, value); }

void WriteUnsigned(std::ostream& os, std::uint32_t value) { WriteInteger(os, value); }

void WriteCode(std::ostream& os, std::int8_t value)
{
    WriteInteger(os, static_cast<int>(value));
}

void WriteBool(std::ostream& os, bool value) { os.write(value ? "1\n" : "0\n", 2); }

void WriteDouble(std::ostream& os, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value,
                                      std::chars_format::general, 6);
    *result.ptr = '\n';
    os.write(buffer, result.ptr - buffer + 1);
}

void WriteText(std::ostream& os, const std::string& text, std::size_t maxLength)
{
    if (text.size() > maxLength) {
        os.put('\n');
        return;
    }
    if (text.find('\n') == std::string::npos) {
        WriteLine(os, text);
        return;
    }
    std::string line = text;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    WriteLine(os, line);
}
