#pragma once

#include <sys/types.h>

// The temporary files the process is writing (CTemporaryFile), listed so that
// a process that has to end at once (a second SIGINT or SIGTERM) removes them
// first: a handler of the signal calls RemoveAll, which makes only calls
// that are safe there (atomic loads and stores, clock_gettime, unlinkat),
// and then ends the process. A file written whole is renamed over its target
// and leaves the list; a file caught in the middle is removed, and its
// target keeps what it held.
//
// Folders just made (CNewFolder: a run point's folder until its option
// snapshot is in it and it has its name) are made through MakeFolder, which
// lists them as a file is listed, before they are made: RemoveAll removes
// them after the files, with the one file each may hold (its content: the
// snapshot), where they hold nothing else, and leaves one that holds
// another file. A folder is renamed through RenameFolder, which RemoveAll
// waits for as for a creation: it meets the folder under its old name or
// not at all.
//
// A name is listed before its file is created, and the file is created
// through Create: RemoveAll first stops new creations, waits for those under
// way on other threads (at most CreationWait: one under way on the thread it
// interrupted never ends), then removes what is listed. So whatever moment
// the process ends at, no file listed is left behind.
//
// The list has room for Capacity files at once (the worker writes one at a
// time, a save of the window another): a file that finds no room is written
// all the same, and only a process ended at once leaves it behind, to be
// swept as a leftover (CTemporaryFile::RemoveLeftovers). Listing, creating
// and leaving take no lock and no allocation.
//
// A place left is taken again by the next Add, on any thread, also while a
// handler reads it: the handler then removes the whole old name (whose file
// is gone already), the whole new one, or nothing (the new name's file can
// no longer be created), never a name that is part one and part the other.
class COpenTemporaryFiles
{
public:
    static constexpr int Capacity = 16;
    // The longest name kept, its end included: a file name of the system.
    static constexpr int NameSize = 256;
    // Far beyond what creating a file takes.
    static constexpr long CreationWaitMilliseconds = 100;

    // Lists the file name, in the open folder, before the file is created;
    // returns its place in the list, -1 where there is no room or the name is
    // too long. Only for a name no other file has (CTemporaryFile's):
    // RemoveAll removes what is listed without looking at the name.
    static int Add(int folder, const char* name);
    // Lists the folder of that name in the open folder and makes it as
    // mkdirat does, and leaves the list where it is not made; place: its
    // place, -1 where there is no room or it is not made. Returns 0, or the
    // system's error (ECANCELED once the process is ending). Only for a name
    // no other folder has (CResultFolder::StagingName), as Add. The open
    // folder must stay open while the folder is listed. content, when given
    // (a name of static storage), is the one file the folder gets while
    // listed: RemoveAll removes it first.
    static int MakeFolder(int folder, const char* name, mode_t mode, int& place, const char* content = nullptr);
    // Renames the folder from to to in the open folder, never over anything
    // (RenameFolderNoReplace); fails with ECANCELED once the process is
    // ending.
    static int RenameFolder(int folder, const char* from, const char* to);
    // Creates the file as openat does; fails with ECANCELED once the
    // process is ending.
    static int Create(int folder, const char* name, int flags, mode_t mode);
    // Takes the file at its place off the list (-1: nothing).
    static void Leave(int place);
    // In a signal handler, before the process ends: removes every file
    // listed, then every folder listed that is empty.
    static void RemoveAll();
};
