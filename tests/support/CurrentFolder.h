#pragma once

#include <filesystem>

// The current folder set to a path for the life of the object, and the one
// before put back after it.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::filesystem::path& path) : m_saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_saved); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_saved;
};
