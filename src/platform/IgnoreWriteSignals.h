#pragma once

// Makes a write that the system would answer with a signal fail with an
// error instead, as a full disk fails, rather than end the process without
// a word, losing the run under way and every unsaved result:
//  - a write past the file-size limit of the process (ulimit -f) brings
//    SIGXFSZ, and fails then with "File too large" (EFBIG);
//  - a write to a pipe or socket whose reader has gone brings SIGPIPE, and
//    fails then with "Broken pipe" (EPIPE): standard error may be a pipe to
//    a reader that ended first (`korvalis a.kvc 2>&1 | tee log`, with tee
//    ended by the same closed terminal as the program), and a line that
//    cannot reach it is lost while the run goes on.
// The program calls this first thing, in every build; the signals are then
// ignored for the whole process and the programs it starts.
void IgnoreWriteSignals();
