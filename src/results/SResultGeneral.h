#pragma once

#include <cstdint>
#include <string>

// The general result of one run point: its result folder, the electrons
// simulated and the Kanaya-Okayama range that the other result handles take
// as the extent of their distributions. Not stored in the simulation file.
struct SResultGeneral {
    std::string m_resultFolder;  // the run point's folder, "/"-terminated once created
    std::int32_t m_nbElectron = 0;
    double m_range_nm = 0.0;
    double m_rangeLateral_nm = 0.0;
    double m_rangeDepth_nm = 0.0;
    // The run computed and kept the run point's results: false for a run
    // point that a stop cut or that failed.
    bool m_computed = false;
};
