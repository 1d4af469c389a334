#pragma once

// Makes a write to a pipe or socket whose reader has gone fail with "Broken
// pipe" (EPIPE) instead of ending the process: standard error may be a pipe
// to a reader that ended first (`korvalis a.kvc 2>&1 | tee log`, with tee
// ended by the same closed terminal as the program), and the system's
// default action for the SIGPIPE such a write brings ends the process without
// a word, losing the run under way. The program calls this first thing, in
// every build: a line that cannot reach standard error is lost, and the run
// goes on. The signal is then ignored for the whole process and the programs
// it starts.
void IgnoreBrokenPipeSignal();
