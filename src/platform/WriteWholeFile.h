#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// Writes a file whole or not at all. The content goes into a temporary file
// beside the target, named after it with ".tmp" (one temporary name per
// target: a later attempt reuses it), which then replaces the target in one
// rename. When anything fails (the temporary cannot be created, a write
// fails or the disk is full, the rename fails) the temporary is removed, the
// target is left as it was, and the result is false with reason holding the
// system's reason. An exception of write removes the temporary and passes on.
bool WriteWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& reason);
bool WriteWholeFile(const std::string& path, std::string_view content, std::string& reason);

// The temporary file that WriteWholeFile writes path through.
std::string TemporaryPathOf(const std::string& path);
