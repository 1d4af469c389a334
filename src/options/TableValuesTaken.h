#pragma once

#include <string>

struct SOption;

// The one line of a batch that tells which of its configuration files name
// elements by their Z, symbol or English name alone, so that the run takes
// the element table's values for the element keys they leave out
// (EReadLine::TableValues), as a specimen written by hand is meant to: "a.kvc,
// b.kvc and 7 more files name elements by their Z, symbol or English name
// alone: the run takes the element table's values for the element keys they
// leave out, and each run point's Option.kvc holds them." Files named as
// DescribeConfigurationSource names them, two at most; empty where no
// configuration has such a line.
std::string TableValuesTaken(const SOption& options);
