#pragma once

#include <string>
#include <vector>

struct SOption;

// The warnings of the queued configurations' run (CheckConfigurationForRun),
// as the window lists them before the run: a warning that several
// configurations give alike is said once, with every configuration named
// (their DescribeConfigurationSource labels, comma-separated, before the
// text: "a/x.kvc, b/x.kvc: NbChannel = ..."), in the order the warnings
// first come. A warning that names no configuration at its start stands as
// it is.
std::vector<std::string> ConfigurationWarningList(const SOption& options);
