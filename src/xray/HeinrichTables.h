#pragma once

// Parameter tables of the Heinrich-modified mass absorption model (CMAC).
// Every table holds one entry per element, Z = 1 first (entry Z - 1), and is 0
// outside the atomic numbers of its group. Wavelengths in angstrom. The values
// live in HeinrichTablesGenerated.cpp.

constexpr int HeinrichElementCount = 100;

// Edge wavelength tables, in this order.
constexpr int HeinrichWaveK = 0;
constexpr int HeinrichWaveL1 = 1;
constexpr int HeinrichWaveL2 = 2;
constexpr int HeinrichWaveL3 = 3;
constexpr int HeinrichWaveM1 = 4;
constexpr int HeinrichWaveM2 = 5;
constexpr int HeinrichWaveM3 = 6;
constexpr int HeinrichWaveM4 = 7;
constexpr int HeinrichWaveM5 = 8;
constexpr int HeinrichWavelengthCount = 9;
extern const double HeinrichEdgeWavelength[HeinrichWavelengthCount][HeinrichElementCount];

// Coefficient tables, in this order: C_K .. C_M3, then C_M (below the M5 edge).
constexpr int HeinrichCoefK = 0;
constexpr int HeinrichCoefL1 = 1;
constexpr int HeinrichCoefL2 = 2;
constexpr int HeinrichCoefL3 = 3;
constexpr int HeinrichCoefM1 = 4;
constexpr int HeinrichCoefM2 = 5;
constexpr int HeinrichCoefM3 = 6;
constexpr int HeinrichCoefM = 7;
constexpr int HeinrichCoefficientCount = 8;
extern const double HeinrichCoefficient[HeinrichCoefficientCount][HeinrichElementCount];

// Exponent n(Z) of the K, L1 and L2 groups (Z = 12 to 85).
extern const double HeinrichExponent[HeinrichElementCount];

// Law above all edges, Z = 3 to 39.
extern const double HeinrichTopCoefficient[HeinrichElementCount];
extern const double HeinrichTopExponent[HeinrichElementCount];

// Wavelength of the absorption edge right below the lowest range that the laws
// cover for Z (Z = 3 to 85): the K edge for the law above all edges (Z = 3 to 11),
// else the edge under the range of the group tried first (for W under its own law
// below the L3 edge). At longer wavelengths the model has no law for Z.
extern const double HeinrichLawLimitWavelength[HeinrichElementCount];
