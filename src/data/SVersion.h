#pragma once

#include <cstdint>

// The four numbers of a dotted version text "Major.Minor.Release.Build".
struct SVersion {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Release = 0;
    std::int32_t Build = 0;

    SVersion() = default;
    SVersion(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build)
        : Major(major), Minor(minor), Release(release), Build(build)
    {
    }
};
