#pragma once

#include <optional>
#include <string>
#include <string_view>

// A number of a configuration file that reads, but may have been meant as
// another number. A file takes ',' as well as '.' for the decimal mark, so
// that a file written where the decimal mark is a comma reads; such a
// writer writes every real number in the general form of at most 15
// digits, its trailing zeros dropped ("12,5", "0,125", "2,5E-7",
// "-1950,5"), and every count as a whole number ("20000"). Those read as
// written. What no writer writes, and reads as another number than a
// person may have meant, is read all the same and named:
// - a comma that may separate thousands: an optional sign, one to three
//   digits the first of which is not 0, a comma and exactly three digits,
//   without exponent. A real number is named only where the three digits
//   end in 0 ("1,000", "20,000", "1,500"): no writer writes 1.5 as "1,500",
//   while "1,234" is how a writer where the decimal mark is a comma writes
//   1.234. A count is named whatever the digits, a writer writing it
//   without a mark;
// - in a count, a dot in the same place ("20.000", "2.500"), as a writer
//   whose thousands separator is the dot writes twenty thousand: no writer
//   of the general form writes a count so. A real number written so reads
//   as written ("12.500" is a fixed-format 12.5);
// - a count that is no whole number ("1.5", "1,5"): the key takes its
//   whole part, truncated toward zero.
// A count written whole in any other form ("20000", "2e4", "20000.0",
// "20.0") reads as written.
struct SNumberReadOtherwise {
    double read = 0.0;                // the number as the file reads it
    double taken = 0.0;               // what the key takes: read, a count's whole part
    std::optional<double> thousands;  // the number with the mark read as a thousands separator
    char mark = ',';                  // the mark that may separate thousands: ',' or '.'

    // The mark in words: "comma" or "dot".
    const char* MarkName() const { return mark == ',' ? "comma" : "dot"; }
};

// Nothing where the text reads as written or is no number that the file
// reads (CIniFile::ParseFloat).
std::optional<SNumberReadOtherwise> NumberReadOtherwise(std::string_view text, bool count);

// What a warning says after "key = text": how the text reads, what the key
// takes, the other reading and what to write to silence it.
std::string DescribeNumberReadOtherwise(const SNumberReadOtherwise& reading);

// The same without what to write, for the refusal of the value: " reads
// as 1, the comma taken as the decimal mark; where the comma separates
// thousands it is 1000".
std::string DescribeReadings(const SNumberReadOtherwise& reading);
