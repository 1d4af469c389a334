#pragma once

#include "platform/SRunProgressSnapshot.h"

#include <optional>

struct SResult;

// What the status row says of the results read from a simulation file: the
// counter and backscatter coefficient (with its error) of the last run point
// that ran electrons, as the end of a run shows them, and its transmitted
// fraction where its absorbed-electron distributions were computed (files
// written before the fraction was kept read 0). A file keeps no progress or
// times. Nothing when no run point ran electrons.
std::optional<SRunProgressSnapshot> StoredRunStatus(const SResult& results);
