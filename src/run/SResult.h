#pragma once

#include "electron/SResultInteractionVolume.h"
#include "results/SResultAbsE.h"
#include "results/SResultBSE.h"
#include "results/SResultELoss.h"
#include "results/SResultGeneral.h"
#include "xray/SResultXRay.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

struct SOption;

// The results of every run point of the last run: entry r of each list
// belongs to run point r, and every list holds m_count entries once sized
// for a run. A run point keeps what it computed: the records of the
// distributions it did not compute stay default records; its X-ray record,
// when its configuration computes no X-rays, is the set-up without its
// arrays of zeros (XRayRecordZeros.h), and its energy-loss record, without
// an electric field, leaves out the zeros of the electric quantities
// (EnergyLossZeros.h). Such records are written as the whole ones.
struct SResult {
    std::int32_t m_count = 0;
    std::vector<SResultGeneral> m_resultGeneral;
    std::vector<SResultInteractionVolume> m_resultInteractionVolume;
    std::vector<SResultBSE> m_resultBSE;
    std::vector<SResultAbsE> m_resultAbsE;
    std::vector<SResultELoss> m_resultELoss;
    std::vector<SResultXRay> m_resultXRay;
};

// The result half of the simulation file: the run point count, then per run
// point its kept trajectories, backscattered-electron, absorbed-electron,
// energy-loss and X-ray records, each followed by an empty line. The general
// records are not stored. The writer writes as many run points as every
// stored list holds. The reader checks every item: a damaged or truncated
// file or a count out of range throws CFileFormatError (record and line in
// the message) and leaves the results as they were; otherwise the five
// stored lists are replaced by the run points read, and m_resultGeneral is
// left as it is.
std::ostream& operator<<(std::ostream& os, const SResult& record);
std::istream& operator>>(std::istream& is, SResult& record);

// The reader of a simulation file, given the options read before the
// results: as operator>>, and each run point keeps its records as the run
// keeps them: without the X-ray record's arrays of zeros when its
// configuration computes no X-rays (XRayRecordZeros.h), without the zeros of
// the electric quantities when it has no electric field
// (EnergyLossZeros.h).
void ReadResults(std::istream& is, SResult& results, const SOption& options);
