#pragma once

#include <chrono>
#include <functional>
#include <optional>

// Runs a question that may never return (a connection to a server that
// accepts and stays mute) in a child process of its own, so that the caller
// can stop waiting: fork without exec, body run in the child, whose return
// value is the child's exit status.
//
// Returns that exit status; none when the child ended by a signal (a crash,
// an abort), when it was still running after limit (it is killed then), or
// when no child could be started. The child is always reaped before the call
// returns, also where the caller's process ignores SIGCHLD (its action is set
// to the default while waiting, and put back). The child writes nothing to
// standard output or error (both go to /dev/null), leaves no core file, and
// is killed when the caller's process ends.
//
// Only while the process has a single thread: the child runs on a copy of
// the caller's memory, locks held by another thread included.
std::optional<int> ChildExitStatus(const std::function<int()>& body, std::chrono::milliseconds limit);
