#pragma once

#include "options/SSettingKey.h"

#include <string>
#include <vector>

class CWarningSink;
struct SOptionSpecimen;

// The density region 1, the one the electrons walk through, runs at
// (RunDensity), told before the run starts where it may not be the density
// meant: at most one line, naming the source and the region, the density
// the run uses and how to give the region's own, which with
// UserDefinedDensity = 0 is the mixture of its elements' densities,
// 1 / sum(w / rho):
//  - a file that gives the region a MeanDensity or a TotalDensity other
//    than that mixture (the density the file says, which the run does not
//    use);
//  - a compound of more than one element whose nonmetals, noble gases and
//    metalloids make 20 % or more of its atoms, in whole per cent, the
//    share the line shows (an oxide, a carbide, a hydride...): the mixture
//    is not its own density (quartz 1.744 for 2.65 g/cm3), and every length
//    in nm goes as 1 / density. An alloy of metals, whose density the
//    mixture gives within a few per cent (iron-nickel, brass), gets none,
//    and neither does one with fewer of those atoms (a steel's Si, C, P and
//    S, cast iron's graphite).
// The way to give a region's density: UserDefinedDensity = 1 and the
// density in MeanDensity, in the Specimen dialog "User Defined Density" and
// the region's "Mean Density (g/cm^3)". A file without UserDefinedDensity
// is told so, with no value. With UserDefinedDensity = 1, a
// region whose file gives no MeanDensity, which runs at the reader's
// default. TotalDensity, which nothing else reads, is named only with
// UserDefinedDensity = 0, where it says the region's density. A value the
// reader filled in (notInFile, FilledByReader) is no value the file gives;
// a region the run refuses or that holds no matter gets no line here
// (CheckStoredComposition says so). Densities agree within
// AgreesWithDerived's rounding, 1e-4 g/cm3 absolute. The other regions get
// no line: no electron enters them, and their densities give only the
// thin-film values of their own X-ray results (CheckRegionsUsed).
void CheckRegionDensities(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                          const std::vector<SSettingKey>& notInFile = {});
