/*
 * Turns a path's file type into a message reason, without opening it.
 */
#include "platform/WhyNotARegularFile.h"

#include <filesystem>
#include <system_error>

std::string WhyNotARegularFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Follows links and never throws; a failed lookup other than a missing file gives type none,
    // with the cause in error.
    const fs::file_status status = fs::status(path, error);
    switch (status.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::not_found: return "there is no such file";
    case fs::file_type::directory: return "it is a folder";
    case fs::file_type::none: return error.message();
    default: return "it is not a plain file (a FIFO, a device or a socket)";
    }
}
