#pragma once

// Opens each of the standard descriptors 0, 1 and 2 that is closed as the
// process starts (`korvalis a.kvc >&- 2>&-`, a supervisor that closes them)
// on /dev/null. The system gives a closed descriptor to whatever is opened
// next: a descriptor 2 that became a result file's would take the lines
// meant for standard error into that file. The program calls this first
// thing, before anything is opened, in every build. Where /dev/null cannot
// be opened, the root folder is opened in its place, read only, so that
// every write to the descriptor fails and none reaches a file.
void OpenClosedStandardStreams();
