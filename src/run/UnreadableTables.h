#pragma once

#include <string>
#include <vector>

class CMacTables;
struct SOption;

// The tables of the chosen models that a run of the options cannot read from
// the tabulated folder: m_line says so in one line before the run starts,
// naming the folder (control characters escaped), the elements and the
// files, and what the run takes in their place where a run point needs one
// (empty when every such table reads); m_paths holds their paths, as the
// run's warnings of them name them.
//
// The tables the models of configuration i read: with a Mott code
// (TypeTotalCrossSection, TypePartialCrossSection) the total or angle table
// of each element of region 1, the region the walk goes through, from Z = 1
// to 94 (no table exists above); with X-rays and a mass absorption model
// that reads tables (the tabulated one, and the Heinrich one where it has no
// law of its own) the table of each element of every region and of each
// absorbing layer of the detector (CXRaySpectrum::AbsorbingLayers).
//
// Each table is tried as the run reads it
// (CElectronCrossSection::LoadTotalCrossSectionFile and
// LoadPartialCrossSectionFile, CMAC::LoadHenkeFile): one that is missing, is
// no plain file or is damaged counts, as it makes the run take the
// relativistic screened Rutherford cross sections or the Thinh-Leroux
// coefficients in its place. macTables: the run's, which keeps what it read
// for the run points; none: read here.
struct SUnreadableTables {
    std::string m_line;
    std::vector<std::string> m_paths;
};
SUnreadableTables FindUnreadableTables(const SOption& options, const std::string& tabulatedFolder,
                                       CMacTables* macTables = nullptr);
