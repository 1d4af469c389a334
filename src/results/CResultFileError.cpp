/*
 * Builds the runtime_error text from a list of failed paths; the single-file constructor wraps its
 * path and cause into such a list and delegates to the list constructor, so both forms give the
 * same message and record.
 */
#include "results/CResultFileError.h"

namespace {

// "Can not write the result file: <path> (<cause>)", the files apart by
// commas.
std::string Message(const SFailedFiles& failed)
{
    std::string message =
        failed.paths.size() == 1 ? "Can not write the result file: " : "Can not write the result files: ";
    for (std::size_t i = 0; i < failed.paths.size(); ++i) {
        message += (i == 0 ? "" : ", ") + failed.paths[i];
        // A cause that is missing at this index or empty leaves the path without parentheses, e.g.
        // "a.txt, b.txt (disk full)".
        if (i < failed.causes.size() && !failed.causes[i].empty())
            message += " (" + failed.causes[i] + ")";
    }
    return message;
}

SFailedFiles One(const std::string& path, const std::string& cause)
{
    SFailedFiles failed;
    failed.Add(path, cause);
    return failed;
}

}  // namespace

CResultFileError::CResultFileError(const SFailedFiles& failed)
    : std::runtime_error(Message(failed)), m_failed(failed)
{
}

CResultFileError::CResultFileError(const std::string& path, const std::string& cause)
    : CResultFileError(One(path, cause))
{
}
