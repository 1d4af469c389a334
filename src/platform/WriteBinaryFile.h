#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A file that could not be created or written whole; the message names the
// file and the system's reason.
class CFileWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes the bytes as the file, whole or not at all (WriteWholeFile): on any
// failure an old file of that name stays as it was and no part of the new
// one is left. Throws CFileWriteError "Cannot write "<path>": <reason>.".
void WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
