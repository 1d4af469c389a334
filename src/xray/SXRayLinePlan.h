#pragma once

#include "xray/CXRayCrossSection.h"

#include <cstddef>
#include <vector>

// The shells and lines that the steps of one electron write, region by
// region: laid out by CXRay once per electron from the element records and
// the arrays the trajectory holds, so that each step walks a short list
// instead of every element, shell and line of the records, and takes the
// exps of the lines it writes alone. Sized once per run point (Allocate);
// nothing in it outlives the electron.
struct SXRayLinePlan {
    // A shell of an element that the trajectory holds: its ionisation, where
    // the chunk keeps its cross sections (SXRayChunk::Ionisations), its
    // generated values per point, and its lines, lineCount from firstLine on.
    struct SShell {
        const CXRayCrossSection::SIonisationShell* ionisation;
        double* crossSections;
        double* generated;
        std::size_t firstLine;
        std::size_t lineCount;
    };
    // A line of a shell that the trajectory holds: its emitted values per
    // point, and the place of its absorption among the exps of the step's
    // lines; none (-1) for a line without energy, whose factor is 0.
    struct SLine {
        double* emitted;
        int exp;
    };
    // What region r holds: shellCount[r] shells from shellStart[r] on, the
    // lines from lineStart[r] on, and per exp of its lines the region's mass
    // absorption coefficient at the line's energy (expCount[r] from
    // lineStart[r] on in mac).
    std::vector<std::size_t> shellStart, shellCount, lineStart, expCount;
    std::vector<SShell> shells;
    std::vector<SLine> lines;
    std::vector<double> mac;

    // Room for regions with the given numbers of elements, shells shells and
    // lines lines per element.
    void Allocate(const std::vector<std::size_t>& elementsOfRegions, std::size_t shellsPerElement,
                  std::size_t linesPerElement);
    // Every region empty, before the plan of an electron.
    void Clear();
};
