#include "run/SimulationFile.h"

#include "data/CFileFormatError.h"
#include "run/TThreadSimulation.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A file name beside the target that no other file uses.
fs::path TemporaryPathBeside(const fs::path& target)
{
    std::error_code error;
    for (int n = 0;; ++n) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string(n);
        if (!fs::exists(candidate, error))
            return candidate;
    }
}

SSimulationFileStatus Failure(const std::string& text)
{
    return {true, text};
}

std::string SystemReason()
{
    return errno != 0 ? std::string(std::strerror(errno)) : std::string("write error");
}

} // namespace

SSimulationFileStatus WriteSimulationFile(const std::string& path, const SOption& options,
                                          const SResult& results)
{
    const std::string prefix = "Unable to write the simulation file " + path + ": ";
    const fs::path target(path);
    std::error_code error;
    if (fs::is_directory(target, error))
        return Failure(prefix + "it is a folder");
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return Failure(prefix + "the file is read-only");
    const fs::path temporary = TemporaryPathBeside(target);
    {
        errno = 0;
        std::ofstream os(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
        if (!os)
            return Failure(prefix + SystemReason());
        os << options << '\n';
        os << results << '\n';
        os.flush();
        os.close();
        if (!os) {
            const std::string reason = SystemReason();
            fs::remove(temporary, error);
            return Failure(prefix + reason);
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return Failure(prefix + error.message());
    }
    return {};
}

SSimulationFileStatus ReadSimulationFile(const std::string& path, SOption& options,
                                         SResult& results)
{
    const std::string prefix = "Unable to read the simulation file " + path + ": ";
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return Failure(prefix + "no such file");
    errno = 0;
    std::ifstream is(path, std::ios::in | std::ios::binary);
    if (!is)
        return Failure(prefix + SystemReason());

    // The option reader keeps, of records that exist already, what the file
    // does not hold: start from a copy so that nothing is lost on failure.
    SOption readOptions = options;
    SResult readResults;
    try {
        is >> readOptions;
        ReadResults(is, readResults, readOptions);
    } catch (const CFileFormatError& e) {
        return Failure(prefix + e.what());
    }
    if (readOptions.m_count < 1)
        return Failure(prefix + "it holds no configuration");
    try {
        // Step counts that no run could hold would make a result tree no
        // window could hold either.
        TThreadSimulation::CountRunPoints(readOptions);
    } catch (const std::length_error& e) {
        return Failure(prefix + e.what());
    }
    is >> std::ws;
    if (!is.eof())
        return Failure(prefix + "unexpected text after the results");

    options = std::move(readOptions);
    ReplaceStoredResults(results, std::move(readResults));
    return {};
}

void ReplaceStoredResults(SResult& results, SResult&& read)
{
    results.m_count = read.m_count;
    results.m_resultInteractionVolume = std::move(read.m_resultInteractionVolume);
    results.m_resultBSE = std::move(read.m_resultBSE);
    results.m_resultAbsE = std::move(read.m_resultAbsE);
    results.m_resultELoss = std::move(read.m_resultELoss);
    results.m_resultXRay = std::move(read.m_resultXRay);
}
