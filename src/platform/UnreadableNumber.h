#pragma once

#include <string>
#include <string_view>

// Why a value's text is no number that a configuration file takes
// (CIniFile::ParseFloat reads it not), in the words a message gives after
// the text: a number of the file's form beyond what a double holds, too
// large or too small in magnitude ("1e400", "-1e-400"); a hexadecimal form
// ("0x10"), which only the integer keys take; more than one decimal mark,
// with the number to write where they are thousands separators grouping
// the digits in threes ("-1,000.5", "1.000.000"), with none where no one
// rewrite is sure ("1..5"); a number that is not finite ("INF", "nan");
// anything else is no number. A text that ParseFloat reads gets no reason.
struct SUnreadableNumber {
    std::string problem;  // from the verb on: "is too small in magnitude for a double to hold"
    std::string advice;   // what to write instead, "use 0"; empty where the problem says it all
    // Beyond what a double holds: the reader of a key may say what the key
    // takes instead of the advice ("use 0" for the too small).
    bool beyondDouble = false;
};

SUnreadableNumber DescribeUnreadableNumber(std::string_view text);
