#pragma once

// Renames the folder from to to, both names in the open folder, where to is
// free: never over a file, a link or a folder that stands there, whatever
// it holds. Returns 0, EEXIST where to is taken, or the system's error.
//
// Where the file system cannot refuse to replace in the rename itself
// (RENAME_NOREPLACE: some network file systems), to is first made as an
// empty folder, which takes the name as mkdir does, and the folder renamed
// over it; a process killed between the two leaves it empty.
//
// Only system calls: safe in a signal handler.
int RenameFolderNoReplace(int folder, const char* from, const char* to);
