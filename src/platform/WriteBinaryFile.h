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

// Creates or empties the file and writes the bytes. Throws CFileWriteError.
void WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
