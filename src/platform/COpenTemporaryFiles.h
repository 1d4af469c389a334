#pragma once

// The temporary files the process is writing (CTemporaryFile), listed so that
// a process that has to end at once (a second SIGINT or SIGTERM) removes them
// first: a handler of the signal calls RemoveAll, which makes only calls
// that are safe there (atomic loads, unlinkat), and then ends the process.
// A file written whole is renamed over its target and leaves the list; a
// file caught in the middle is removed, and its target keeps what it held.
//
// The list has room for Capacity files at once (the worker writes one at a
// time, a save of the window another): a file that finds no room is written
// all the same, and only a process ended at once leaves it behind, to be
// swept as a leftover (CTemporaryFile::RemoveLeftovers). Adding and leaving
// take no lock and no allocation.
class COpenTemporaryFiles
{
public:
    static constexpr int Capacity = 16;
    // The longest name kept, its end included: a file name of the system.
    static constexpr int NameSize = 256;

    // Lists the file name, in the open folder; returns its place in the list,
    // -1 where there is no room or the name is too long.
    static int Add(int folder, const char* name);
    // Takes the file at its place off the list (-1: nothing).
    static void Leave(int place);
    // In a signal handler: removes every file listed. A name that does not
    // read as a temporary file's (CTemporaryFile::IsTemporaryName) is left.
    static void RemoveAll();
};
