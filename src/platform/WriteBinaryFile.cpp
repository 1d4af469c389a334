/*
 * Writes a byte vector through WriteWholeFile and turns its failure into an exception.
 */
#include "platform/WriteBinaryFile.h"

#include "platform/WriteWholeFile.h"

#include <string_view>

void WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string reason;
    // Views the bytes as characters, without copying them.
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!WriteWholeFile(path, content, reason))
        throw CFileWriteError("Cannot write \"" + path + "\": " + reason + ".");
}
