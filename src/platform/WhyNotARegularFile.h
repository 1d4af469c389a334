#pragma once

#include <string>

// Why path cannot be read as a file, found without opening it (so a FIFO
// never blocks the caller): "there is no such file", "it is a folder", "it
// is not a plain file (a FIFO, a device or a socket)", or the system's
// reason (a loop of symbolic links, a folder on the way that cannot be
// searched). Empty when path is a regular file or a link to one.
std::string WhyNotARegularFile(const std::string& path);
