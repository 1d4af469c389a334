#pragma once

#include <cstdint>

// The key of one result in the result tree. Run points are numbered from 0
// across all configurations in the order configuration, energy step, beam X
// step, beam Y step.
//
// NodeType codes: 0 kept trajectories; 1-4 absorbed electrons by depth,
// radial, lateral X, lateral Y; 5-10 backscattered electrons by depth,
// radial, lateral X, lateral Y, energy, angle; 11-22 energy loss by depth,
// radial, lateral X, lateral Y, each as total, Bethe and electric part;
// 23-31 phi-rho-z curves of Ka1, Ka2, Kb1, Kb2, La, Lb1, Lb2, Lg, Ma;
// 32 the detected X-ray spectrum; 33 the X-ray intensities; 34-42 the
// spectra of the lines Ka1 to Ma.
struct SNodeData {
    std::int32_t RunIndex = 0;
    std::int32_t ConfigurationIndex = 0;
    std::int32_t EnergyIndex = 0;
    std::int32_t XIndex = 0;
    std::int32_t YIndex = 0;
    std::int32_t RegionIndex = 0;   // region of an X-ray node, else 0
    std::int32_t ElementIndex = 0;  // element of a per-element X-ray node, else 0
    std::uint8_t NodeType = 0;

    // Equal when all eight fields are equal: an open result window is found
    // again by its node.
    friend bool operator==(const SNodeData&, const SNodeData&) = default;
};
