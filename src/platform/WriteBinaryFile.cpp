#include "platform/WriteBinaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw CFileWriteError("Cannot create \"" + path + "\": " + std::strerror(errno) + ".");
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed)
        throw CFileWriteError("Cannot write \"" + path
                              + "\": " + std::strerror(written != bytes.size() ? writeErrno : errno) + ".");
}
