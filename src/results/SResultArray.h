#pragma once

#include "results/SResultELoss.h"

#include <array>

// One electron's totals in one energy-loss channel (or x-y cell), in the
// quantity order of SResultELoss: the energy changes ELossTot, ELossBethe,
// ELossElectric (eV) and the fraction-weighted stopping powers dEdSTot,
// dEdSBethe, dEdSElectric (eV/nm).
struct SResultArray {
    std::array<double, SResultELoss::QuantityCount> m_values{};
};
