#pragma once

#include "xray/CMacTables.h"
#include "xray/ElementMac.h"

#include <cstdint>
#include <string>
#include <vector>

// Mass absorption coefficient mu/rho (cm2/g) of an element for a photon energy.
//
// The model is chosen once from the model code (TypeMAC):
//   0            Heinrich (1966) modified: power laws per absorption-edge range
//                with fixed values for some line and absorber pairs;
//   1            Thinh and Leroux (1979): C(Z) E_edge lambda^n between edges;
//   2 and other  tabulated coefficients, one text file per element
//                (<data folder>/MACText/<symbol>.dat, pairs of photon energy in eV
//                and coefficient in cm2/g), linearly interpolated; Thinh-Leroux
//                above the table and for an element without a usable table.
//
// Tables are loaded on first use and kept for the life of the object (one run
// point), from the run's CMacTables where one is given (each file is then
// read once for the run). Where the Heinrich model has no law for an element and energy, it
// answers with the tabulated coefficient. Problems with the data (a missing or
// damaged table, a Heinrich fall-back) are collected as warnings, each once per
// object; Warnings() hands them to the caller.
class CMAC
{
public:
    enum class EModel { HeinrichModified, ThinhLeroux, Tabulated };
    // The model of a code (the options keep the integer).
    static EModel ModelOf(int code)
    {
        return code == 0 ? EModel::HeinrichModified : code == 1 ? EModel::ThinhLeroux : EModel::Tabulated;
    }

    // tables: the run's tables, which must outlive the object; none: each
    // table is read from its file.
    CMAC(int8_t modelCode, std::string dataFolder, CMacTables* tables = nullptr);

    // mu/rho in cm2/g for a photon energy in eV and an atomic number from 1 to 106.
    // Throws std::out_of_range for another atomic number.
    double ComputeMAC(double energy_eV, int Z);

    // The model routines, selected by the constructor.
    double ComputeHeinrichModified(double energy_eV, int Z);
    double ComputeThinhLeroux(double energy_eV, int Z);
    double ComputeHenke(double energy_eV, int Z);

    bool IsElementLoaded(int Z) const;
    // Index of the loaded table of Z, 0 when there is none.
    std::size_t FindElementIndex(int Z) const;
    // Reads the table of Z and appends it; false when the file is missing, cannot
    // be read or holds fewer than two pairs.
    bool LoadHenkeFile(int Z);
    // The table of Z in the file at path and what reading it warned about;
    // no table where the file is missing, cannot be read, holds fewer than
    // two pairs or pairs out of step.
    static CMacTables::SRead ReadTable(const std::string& path, int Z);
    double InterpolateLinear(std::size_t tableIndex, double energy_eV) const;

    // Indices (lo, hi) of the two points of the table that bracket the energy.
    static void FindEnergyInterval(double energy_eV, const ElementMac& table, std::size_t& lo, std::size_t& hi);
    // Index j of the interval of an ascending or descending table that holds the
    // energy (bisection); the table holds at least two energies.
    static std::size_t LocateEnergy(const std::vector<double>& energies_eV, double energy_eV);

    // The Heinrich law alone: mu/rho, or a negative value where the model has no
    // law for this element and energy.
    static double HeinrichModifiedLaw(double energy_eV, int Z);

    // Path of the table file of Z.
    std::string TablePath(int Z) const;

    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // Whether the model asked for the table of an element that could not be
    // read (missing, not a plain file, unusable), and so took the
    // Thinh-Leroux coefficients in its place.
    bool TableMissed() const;

    static constexpr int LastAtomicNumber = 106;

private:
    using Model = double (CMAC::*)(double, int);

    void Warn(std::string text);

    Model m_computeMAC;
    CMacTables* m_tables;
    std::vector<ElementMac> m_loadedElements;
    std::string m_macFolder;

    // Per atomic number: the table file was tried and is not usable; the Heinrich
    // fall-back has been reported.
    std::vector<bool> m_missingTable;
    std::vector<bool> m_heinrichFallbackReported;
    std::vector<std::string> m_warnings;
};
