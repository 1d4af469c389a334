#include "results/CResultFileError.h"

namespace {

std::string Message(const std::vector<std::string>& paths)
{
    std::string message = paths.size() == 1 ? "Can not write the result file: " : "Can not write the result files: ";
    for (std::size_t i = 0; i < paths.size(); ++i)
        message += (i == 0 ? "" : ", ") + paths[i];
    return message;
}

}  // namespace

CResultFileError::CResultFileError(const std::vector<std::string>& paths)
    : std::runtime_error(Message(paths)), m_paths(paths)
{
}

CResultFileError::CResultFileError(const std::string& path) : CResultFileError(std::vector<std::string>{path}) {}
