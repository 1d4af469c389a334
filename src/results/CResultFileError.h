#pragma once

#include "results/SFailedFiles.h"

#include <stdexcept>
#include <string>
#include <vector>

// A result file, or several, that could not be written. The writers throw it
// after having tried every file they write; the worker reports the names,
// each with its cause, and goes on with the run point.
class CResultFileError : public std::runtime_error
{
public:
    explicit CResultFileError(const SFailedFiles& failed);
    CResultFileError(const std::string& path, const std::string& cause);

    const std::vector<std::string>& Paths() const { return m_failed.paths; }
    const SFailedFiles& Failed() const { return m_failed; }

private:
    SFailedFiles m_failed;
};
