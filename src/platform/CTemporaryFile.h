#pragma once

#include <string>
#include <string_view>

// A new file of this process beside a target file, which replaces the target
// in one rename once it is written whole, and is removed otherwise.
//
// Its name is the target's name (shortened when too long) followed by
// ".korvalis-<process id>-<8 random letters or digits>.tmp": a name that no
// other writer and no user file has, and that tells a leftover as ours. It is
// created new and exclusive (O_CREAT | O_EXCL | O_NOFOLLOW), so a file or a
// symbolic link already standing at that name is never opened, written or
// followed; another name is drawn instead. While the object lives, the file
// is locked (flock): a temporary file that no process holds locked is a
// leftover of a writer that was killed, and RemoveLeftovers may remove it.
class CTemporaryFile
{
public:
    // The target's folder receives the file; nothing is created yet.
    // permissions: the permission bits of the file it replaces, below 0 for
    // a new file. The file is created with them (a new file with 0666), less
    // the umask, so that no one may read it whom the old file kept out, and
    // is given them exactly before the rename; a new file keeps those it was
    // created with.
    CTemporaryFile(std::string target, int permissions);
    // Removes the file unless Commit renamed it.
    ~CTemporaryFile();

    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    // Creates and locks the file; false with the system's reason when it
    // cannot be created.
    bool Create(std::string& reason);
    // The open file to write into; -1 before Create and after Commit.
    int Descriptor() const { return m_descriptor; }
    const std::string& Path() const { return m_path; }

    // Gives the file its permission bits, writes it to the disk (fsync) when
    // syncToDisk is set, and renames it over the target, still locked; with
    // syncToDisk the folder is written to the disk after the rename too. False with the system's reason when one of
    // these fails; the file is then removed by the destructor and the target is untouched. Without the sync, a close
    // that fails after the rename (a network file system that writes out on close) also gives false: the target may
    // then not hold the whole content.
    bool Commit(bool syncToDisk, std::string& reason);

    // Whether a file name is one this class gives.
    static bool IsTemporaryName(std::string_view fileName);
    // Removes, from the folder, the temporary files whose writer is gone (no
    // lock held on them). Links, folders and other files are left alone, and
    // so is the whole folder when it is itself a symbolic link (its last
    // step: the folders above it may be links). Returns how many were
    // removed.
    static int RemoveLeftovers(const std::string& folder);

private:
    void Close();

    std::string m_target;
    int m_permissions;
    std::string m_path;
    int m_descriptor = -1;
    bool m_committed = false;
};
