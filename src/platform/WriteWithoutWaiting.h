#pragma once

#include <initializer_list>
#include <string_view>

// Writes the parts, in one call, to standard error where it takes them at
// once, and nothing where it does not (a pipe that nobody reads, a terminal
// held by Ctrl+S): for a process about to end or start again in a signal's
// handler, which must not wait on it. Up to 8 parts; a text shorter than
// what a pipe takes at once (4096 bytes) goes whole or not at all. Safe in a
// signal handler.
void WriteWithoutWaiting(std::initializer_list<std::string_view> parts);
