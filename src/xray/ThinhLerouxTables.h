#pragma once

// Parameter tables of the Thinh-Leroux mass absorption model (CMAC).
// Every table holds one entry per element, Z = 1 first (entry Z - 1); a 0 entry
// means that nothing is tabulated. The values live in ThinhLerouxTablesGenerated.cpp.

constexpr int ThinhLerouxElementCount = 100;

// Edges in the order K, L1, L2, L3, M1, M2, M3, M4, M5, N1: table q - 1 holds
// E[q] of the model.
constexpr int ThinhLerouxEdgeCount = 10;

// C(Z): factor of the power law; mu/rho = C(Z) E[q](Z) lambda^n[q](Z).
extern const double ThinhLerouxC[ThinhLerouxElementCount];

// E[q](Z): absorption edge energies, eV.
extern const double ThinhLerouxEdgeEnergy[ThinhLerouxEdgeCount][ThinhLerouxElementCount];

// n[q](Z): exponent for photon energies from edge q up to the next higher edge.
extern const double ThinhLerouxExponent[ThinhLerouxEdgeCount][ThinhLerouxElementCount];

// Just above the K edge of Z = 6 to 33, up to the limit (eV), the law is
// NearKC(Z) * 0.001 * lambda^NearKExponent(Z).
extern const double ThinhLerouxNearKLimit[ThinhLerouxElementCount];
extern const double ThinhLerouxNearKC[ThinhLerouxElementCount];
extern const double ThinhLerouxNearKExponent[ThinhLerouxElementCount];
