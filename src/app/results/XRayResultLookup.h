#pragma once

#include "data/SNodeData.h"

#include <string>

struct SOption;
struct SResult;
struct SResultInteractionVolume;
struct SResultXRay;
struct SXRayArray;
struct SXRayCharacteristic;
struct SXRayElement;
struct SXRayPhiRhoZE;
struct SXRayPhiRhoZG;
struct SXRaySpectrumLine;
struct SXRaySpectrumTypeDetector;

// The records the X-ray and trajectory windows of a node show, looked up in
// the stored results without reading past any of them: every lookup gives
// nullptr when the run point, region, element, curve or line is not there (a
// run stopped before the run point, a simulation file holding fewer).

// The run point's kept trajectories.
const SResultInteractionVolume* NodeTrajectories(const SResult& results, const SNodeData& node);

// The run point's X-ray record.
const SResultXRay* NodeXRay(const SResult& results, const SNodeData& node);

// The curves of a phi-rho-z node (types 23 to 31): the region's depth axis,
// the element, the generated curve of the line's shell and the line's emitted
// curve, both holding a value for every bin of the axis.
struct SPhiRhoZRecords {
    const SXRayArray* depthAxis = nullptr;
    const SXRayElement* element = nullptr;
    const SXRayPhiRhoZG* generated = nullptr;
    const SXRayPhiRhoZE* emitted = nullptr;
};
bool NodePhiRhoZ(const SResult& results, const SNodeData& node, SPhiRhoZRecords& records);

// The characteristic lines of the first region.
const SXRayCharacteristic* NodeFirstRegionLines(const SResult& results, const SNodeData& node);

// The detected spectrum of the run point.
const SXRaySpectrumTypeDetector* NodeDetectedSpectrum(const SResult& results, const SNodeData& node);

// The line of a line node (types 34 to 42) in the spectrum's line list: the
// last entry with the line's name and the atomic number of the node's element
// in its configuration's specimen.
const SXRaySpectrumLine* NodeSpectrumLine(const SOption& options, const SResult& results, const SNodeData& node);
