#pragma once

// Makes a write past the file-size limit of the process (ulimit -f) fail
// with "File too large" (EFBIG), as a full disk fails, instead of ending the
// process: the system sends SIGXFSZ for such a write, and its default action
// ends the process without a word, losing the run under way and every
// unsaved result. The program calls this first thing, in every build; the
// signal is then ignored for the whole process and the programs it starts.
void IgnoreFileSizeSignal();
