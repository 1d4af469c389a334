#pragma once

#include <filesystem>
#include <string>

// A chain of count symbolic links in folder (<stem>1 to <stem>2 and so on),
// the last leading to target; returns the first, from which a path follows
// count links.
inline std::filesystem::path LinkChain(const std::filesystem::path& folder, const std::string& stem, int count,
                                       const std::filesystem::path& target)
{
    const auto link = [&](int index) { return folder / (stem + std::to_string(index)); };
    for (int index = 1; index <= count; ++index)
        std::filesystem::create_symlink(index == count ? target : link(index + 1), link(index));
    return link(1);
}
