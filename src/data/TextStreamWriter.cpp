#include "data/TextStreamWriter.h"

#include <bit>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>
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

// The six significant digits r (100000 to 999999) of a number whose
// decimal exponent is X, laid out as the general form lays them out.
char* LayOutGeneral(char* out, bool negative, std::uint32_t r, int X)
{
    if (negative)
        *out++ = '-';
    char d[6];
    for (int k = 5; k >= 0; --k) {
        d[k] = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    int n = 6;
    while (n > 1 && d[n - 1] == '0')
        --n;
    if (X >= -4 && X < 6) {
        if (X >= 0) {
            for (int k = 0; k <= X; ++k)
                *out++ = d[k];
            if (n > X + 1) {
                *out++ = '.';
                for (int k = X + 1; k < n; ++k)
                    *out++ = d[k];
            }
        } else {
            *out++ = '0';
            *out++ = '.';
            for (int k = 0; k < -X - 1; ++k)
                *out++ = '0';
            for (int k = 0; k < n; ++k)
                *out++ = d[k];
        }
        return out;
    }
    *out++ = d[0];
    if (n > 1) {
        *out++ = '.';
        for (int k = 1; k < n; ++k)
            *out++ = d[k];
    }
    *out++ = 'e';
    *out++ = X < 0 ? '-' : '+';
    int a = X < 0 ? -X : X;
    if (a >= 100) {
        *out++ = static_cast<char>('0' + a / 100);
        a %= 100;
    }
    *out++ = static_cast<char>('0' + a / 10);
    *out++ = static_cast<char>('0' + a % 10);
    return out;
}

// The six digits of a finite, non-zero value by one exact scaling by a power
// of ten, when the rounding they need is certain; nullptr otherwise.
char* FormatGeneralQuick(char* out, double value)
{
    // clang-format off
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // clang-format on
    const double a = std::fabs(value);
    // The decimal exponent from the binary one, low by one at most.
    const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = (binary * 78913) >> 18;
    double m = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = 5 - e;
        if (s > 22 || s < -22)
            return nullptr;
        // Powers of ten up to 1e22 are exact: m is the correctly rounded
        // product, within half a unit (about 6e-11) of the exact one.
        m = s >= 0 ? a * kPow10[s] : a / kPow10[-s];
        if (m < 1e5)
            --e;
        else if (m >= 1e6)
            ++e;
        else
            break;
    }
    if (m < 1e5 || m >= 1e6)
        return nullptr;
    const double whole = std::floor(m);
    const double fraction = m - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return nullptr;
    auto r = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    if (r == 1000000) {
        r = 100000;
        ++e;
    }
    return LayOutGeneral(out, std::signbit(value), r, e);
}

}  // namespace

char* FormatDoubleTo(char* first, double value)
{
    // Whole numbers below a million, the many zeros of sparse distributions
    // first, have the same digits in the general form as in the integer
    // form, which costs far less.
    if (value > -1e6 && value < 1e6) {
        const auto whole = static_cast<std::int32_t>(value);
        if (whole == value) {
            if (whole == 0 && std::signbit(value)) {
                *first++ = '-';
                *first++ = '0';
                return first;
            }
            return std::to_chars(first, first + kFormattedDoubleSize, whole).ptr;
        }
    }
    if (std::isfinite(value))
        if (char* end = FormatGeneralQuick(first, value))
            return end;
    return std::to_chars(first, first + kFormattedDoubleSize, value, std::chars_format::general, 6).ptr;
}

std::string FormatDouble(double value)
{
    char buffer[kFormattedDoubleSize];
    return std::string(buffer, FormatDoubleTo(buffer, value));
}

void WriteLine(std::ostream& os, std::string_view line)
{
    os.write(line.data(), static_cast<std::streamsize>(line.size()));
    os.put('\n');
}

void WriteInt32(std::ostream& os, std::int32_t value) { WriteInteger(os, value); }

void WriteUnsigned(std::ostream& os, std::uint32_t value) { WriteInteger(os, value); }

void WriteCode(std::ostream& os, std::int8_t value) { WriteInteger(os, static_cast<int>(value)); }

void WriteBool(std::ostream& os, bool value) { os.write(value ? "1\n" : "0\n", 2); }

void WriteDouble(std::ostream& os, double value)
{
    char buffer[kFormattedDoubleSize + 1];
    char* end = FormatDoubleTo(buffer, value);
    *end = '\n';
    os.write(buffer, end - buffer + 1);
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

void WriteRepeated(std::ostream& os, std::string_view text, std::size_t count)
{
    char block[4096];
    const std::size_t perBlock = text.empty() ? 0 : sizeof block / text.size();
    if (perBlock == 0 || count == 0) {
        for (std::size_t i = 0; i < count && !text.empty(); ++i)
            os.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    const std::size_t copies = std::min(count, perBlock);
    for (std::size_t i = 0; i < copies; ++i)
        std::memcpy(block + i * text.size(), text.data(), text.size());
    for (std::size_t left = count; left > 0;) {
        const std::size_t now = std::min(left, copies);
        os.write(block, static_cast<std::streamsize>(now * text.size()));
        left -= now;
    }
}
