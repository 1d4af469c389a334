#pragma once

#include "platform/CFileDescriptor.h"

#include <string>
#include <string_view>

// A new file of this process beside a target file, which replaces the target
// in one rename once it is written whole, and is removed otherwise. All of it
// (creation, rename, removal, the folder's sync) goes through the open
// folder's descriptor, never through the folder's path: a folder swapped for
// a link meanwhile never redirects it.
//
// Its name is the target's name (shortened when too long) followed by
// ".korvalis-<process id>-<8 random letters or digits>.tmp": a name that no
// other writer and no user file has, and that tells a leftover as ours. It is
// created new and exclusive (O_CREAT | O_EXCL | O_NOFOLLOW), so a file or a
// symbolic link already standing at that name is never opened, written or
// followed; another name is drawn instead. While the object lives, the file
// is locked (flock): a temporary file that no process holds locked is a
// leftover of a writer that was killed, and RemoveLeftovers may remove it.
// Until it is renamed or removed, it is listed among the files a process
// ended at once by a second signal removes first (COpenTemporaryFiles).
class CTemporaryFile
{
public:
    // The open folder receives the file beside target, a name in it; nothing
    // is created yet. permissions: the permission bits of the file it
    // replaces, below 0 for a new file. The file is created with them (a new file with 0666), less
    // the umask, so that no one may read it whom the old file kept out, and
    // is given them exactly before the rename; a new file keeps those it was
    // created with.
    CTemporaryFile(CFileDescriptor folder, std::string target, int permissions);
    // The same in a folder that the caller holds open for as long as the
    // object lives.
    CTemporaryFile(int heldFolder, std::string target, int permissions);
    // Removes the file unless Commit renamed it.
    ~CTemporaryFile();

    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    // Creates and locks the file; false with the system's reason when it
    // cannot be created.
    bool Create(std::string& reason);
    // The open file to write into; -1 before Create and after Commit.
    int Descriptor() const { return m_descriptor; }
    // The file's name in the folder; empty before Create.
    const std::string& Name() const { return m_name; }

    // Gives the file its permission bits, writes it to the disk (fsync) when
    // syncToDisk is set, and renames it over the target, still locked. False
    // with the system's reason when one of these fails; the file is then
    // removed by the destructor and the target is untouched.
    //
    // With syncToDisk the folder is written to the disk after the rename
    // (by the system's fsync, or syncFolder when given: a test's fault):
    // when that fails, the target holds the whole new content but may lose
    // it to a power failure, and the result is false with the reason. A
    // folder that cannot be synced at all (a file system without it, a
    // folder that may not be read) keeps the rename as its journal does.
    // Without the sync, a close that fails after the rename (a network file
    // system that writes out on close) also gives false: the target may then
    // not hold the whole content.
    using FolderSync = int (*)(int descriptor);
    bool Commit(bool syncToDisk, std::string& reason, FolderSync syncFolder = nullptr);

    // Whether a file name is one this class gives.
    static bool IsTemporaryName(std::string_view fileName);
    // Removes, from the folder, the temporary files whose writer is gone (no
    // lock held on them). Links, folders and other files are left alone, and
    // so is the whole folder when it is itself a symbolic link. The folder is
    // found by WalkToFolder (the links on its way followed under the rule for
    // protected links) and held open while it is cleaned. Returns how many
    // were removed.
    static int RemoveLeftovers(const std::string& folder);
    // The same in a folder held open (a descriptor of any kind, O_PATH too).
    static int RemoveLeftovers(int folder);

private:
    void Close();

    CFileDescriptor m_ownFolder;
    int m_folder = -1;  // m_ownFolder's, or the caller's
    std::string m_target;
    int m_permissions;
    std::string m_name;
    int m_descriptor = -1;
    bool m_committed = false;
    // Its place among the open temporary files, -1 where it is not listed.
    int m_listed = -1;
};
