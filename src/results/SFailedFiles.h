#pragma once

#include <string>
#include <vector>

// The result files a writer could not write, each with the cause the system
// gave ("No space left on device", "Permission denied", ...), in the order
// they were tried.
struct SFailedFiles {
    std::vector<std::string> paths;
    std::vector<std::string> causes;

    void Add(const std::string& path, const std::string& cause)
    {
        paths.push_back(path);
        causes.push_back(cause);
    }
    void Append(const SFailedFiles& other)
    {
        paths.insert(paths.end(), other.paths.begin(), other.paths.end());
        causes.insert(causes.end(), other.causes.begin(), other.causes.end());
    }
    bool empty() const { return paths.empty(); }
};
