#include "platform/WriteWholeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <system_error>

namespace {

// The system's reason for the last failed call.
std::string SystemReason() { return errno != 0 ? std::string(std::strerror(errno)) : std::string("write error"); }

// Fills the temporary; false, with the reason, when it could not be written whole.
bool WriteTemporary(const std::string& temporary, const std::function<void(std::ostream&)>& write,
                    std::string& reason)
{
    errno = 0;
    std::ofstream os(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!os) {
        reason = SystemReason();
        return false;
    }
    os.imbue(std::locale::classic());
    write(os);
    os.flush();
    os.close();
    if (!os)
        reason = SystemReason();
    return static_cast<bool>(os);
}

}  // namespace

std::string TemporaryPathOf(const std::string& path) { return path + ".tmp"; }

bool WriteWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& reason)
{
    const std::string temporary = TemporaryPathOf(path);
    std::error_code error;
    bool written = false;
    try {
        written = WriteTemporary(temporary, write, reason);
    } catch (...) {
        std::filesystem::remove(temporary, error);
        throw;
    }
    if (written) {
        std::filesystem::rename(temporary, path, error);
        if (!error)
            return true;
        reason = error.message();
    }
    std::filesystem::remove(temporary, error);
    return false;
}

bool WriteWholeFile(const std::string& path, std::string_view content, std::string& reason)
{
    return WriteWholeFile(
        path,
        [content](std::ostream& os) { os.write(content.data(), static_cast<std::streamsize>(content.size())); },
        reason);
}
