#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names that a folder held open holds (a descriptor of any kind, O_PATH
// too), without "." and "..", in the system's order. They are read through
// the descriptor, never through a path: a folder on the way swapped for a
// link meanwhile lists nothing else. None when the folder may not be read.
std::vector<std::string> FolderNames(int folder);
// Whether the folder holds no name but name, read as FolderNames reads it
// and without allocation: safe in a signal handler. False when it may not
// be read.
bool FolderHoldsOnly(int folder, std::string_view name);
