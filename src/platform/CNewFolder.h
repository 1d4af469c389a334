#pragma once

#include "platform/CFileDescriptor.h"

#include <string>

// A folder this process has just made, such as a run point's folder, held
// open until the object's end (or the next Make) for the files written in
// it (Folder). Until then it is locked (flock on the folder itself), so that
// another process never takes it for a folder that a killed run left
// (RemoveIfLeftEmpty). Until Complete (or CompleteAs, which gives it its
// name), once what makes it whole is in it (a run point's option snapshot),
// it is also listed among what a process ended at once by a second signal
// removes (COpenTemporaryFiles), so that such an end never leaves it behind:
// the handler removes it with its content, the one file it was made to
// hold, where it holds nothing else. Let go before Complete (a write in it
// failed, the process is ending), it is removed alike.
//
// A folder is made new (mkdirat, never one that exists) and renamed (never
// over anything) through its parent held open, never through a path.
class CNewFolder
{
public:
    CNewFolder() = default;
    // Lets go of the folder (Release).
    ~CNewFolder();

    CNewFolder(CNewFolder&& other) noexcept;
    CNewFolder& operator=(CNewFolder&& other) noexcept;
    CNewFolder(const CNewFolder&) = delete;
    CNewFolder& operator=(const CNewFolder&) = delete;

    // Makes the folder name in the open folder parent with the permission
    // bits mode (less the umask), a name that no other process gives its
    // folders (CResultFolder::StagingName), lists it as it makes it
    // (COpenTemporaryFiles::MakeFolder) and locks it. content, when given (a
    // name of static storage): the one file it gets before it is whole,
    // removed with it where it is let go before. Returns 0, or the system's
    // error: EEXIST where the name is taken, also where another process
    // removed the folder between its making and its lock (a folder so taken
    // for one a killed run left: the caller takes another name); ECANCELED
    // once the process is ending.
    int Make(int parent, const std::string& name, int mode, const char* content = nullptr);

    // The folder holds what makes it whole: it is no longer listed. It stays
    // open and locked. Nothing happens where no folder is held.
    void Complete();
    // Gives the folder, not yet whole, the name in its parent, never over
    // anything that stands there (COpenTemporaryFiles::RenameFolder), and
    // completes it. Returns 0, EEXIST where the name is taken (the folder
    // keeps its name and stays listed), ECANCELED once the process is
    // ending, or the system's error; -1 where no folder is listed.
    int CompleteAs(const std::string& name);
    // The folder open (O_DIRECTORY), -1 where none is held.
    int Folder() const { return m_folder.Get(); }
    // The open folder it was made in, until it is complete; -1 otherwise.
    int Parent() const { return m_parent.Get(); }

    // Removes the folder of that name in the open folder parent where it is
    // one (not a link) that nobody holds locked, once the temporary files
    // that killed writers left in it (CTemporaryFile::RemoveLeftovers) are
    // gone, with its content (a file of that name) where it holds nothing
    // else: a folder that a killed run made and left before it was whole.
    // Only for a name that the program gives such folders alone
    // (CResultFolder::StagingName). True when it was removed.
    static bool RemoveIfLeftEmpty(int parent, const std::string& name, const char* content = nullptr);

private:
    // Lets go of the folder: removed, with its content, where it is not
    // whole and holds nothing else; unlisted, closed and so unlocked.
    void Release();

    CFileDescriptor m_parent;
    CFileDescriptor m_folder;
    // Its name in m_parent, until Complete, and its content.
    std::string m_name;
    const char* m_content = nullptr;
    // Its place among the listed files and folders, -1 where not listed.
    int m_listed = -1;
};
