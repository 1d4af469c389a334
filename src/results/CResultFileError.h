#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A result file, or several, that could not be written. The writers throw it
// after having tried every file they write; the worker reports the names and
// goes on with the run point.
class CResultFileError : public std::runtime_error
{
public:
    explicit CResultFileError(const std::vector<std::string>& paths);
    explicit CResultFileError(const std::string& path);

    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};
