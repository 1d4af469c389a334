#pragma once

#include <optional>
#include <string>

struct SResult;

// What the status row says of the results read from a simulation file: the
// counter of the last run point whose stored results show that it ran
// electrons (its backscattered-electron, absorbed-electron or energy-loss
// record counts them, or it kept trajectories) and its backscatter
// coefficient with its error, as the end of a run shows them, and its
// transmitted fraction where its absorbed-electron distributions were
// computed (files written before the fraction was kept read 0). The
// coefficient is stored only with the backscattered-electron distributions,
// the fraction only with the absorbed-electron ones; without them each reads
// as a dash, "n : -" and "T : -". A file keeps no progress or times. Nothing
// when no run point shows electrons.
struct SStoredRunStatus {
    std::string m_counter;      // "2/3"
    std::string m_backscatter;  // "n : 0.3091200 ± 0.0046200", or "n : -"
    std::string m_transmitted;  // "T : 0.9970000 ± 0.0036687", or "T : -"
};

std::optional<SStoredRunStatus> StoredRunStatus(const SResult& results);
