#pragma once

// Physical constants used across the simulation, in the units noted.
// Compile-time values; the order is the table's order.
struct PhysicalConstants {
    static constexpr double VacuumPermittivity = 8.854187817e-12;  // F/m
    static constexpr double CoulombConstant = 8987551787.9976;     // 1 / (4 pi eps0), m/F
    static constexpr double ElementaryCharge = 1.60217733e-19;     // C
    static constexpr double ElectronMass = 9.10953e-31;            // kg
    static constexpr double BohrRadius = 0.05291771;               // nm
    static constexpr double RydbergEnergy = 0.0136058;             // keV
    static constexpr double AvogadroNumber = 6.02205e23;           // 1/mol
};
