#pragma once

#include "platform/CFileDescriptor.h"

#include <string>

// A folder this process has just made, such as a run point's folder, held
// open until the object's end (or the next Make) for the files written in
// it (Folder). Until then it is locked (flock on the folder itself), so that
// another process never takes it for a folder that a killed run left empty
// (RemoveIfLeftEmpty). Until Complete, once what makes it whole is in it
// (a run point's option snapshot), it is also listed among what a process
// ended at once by a second signal removes (COpenTemporaryFiles), so that
// such an end never leaves it empty: the handler removes it where it holds
// nothing (the temporary file of a file under way is removed first), and
// leaves it where it holds a file. Let go before Complete (a write in it
// failed, the process is ending), it is removed where it holds nothing.
//
// A folder is made new (mkdirat, never one that exists) through its parent
// held open, never through a path.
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
    // bits mode (less the umask), lists it as it makes it
    // (COpenTemporaryFiles::MakeFolder) and locks it. Returns 0, or the
    // system's error: EEXIST where the name is taken, also where another
    // process removed the folder between its making and its lock (a folder
    // so taken for one left empty: the caller takes another name);
    // ECANCELED once the process is ending.
    int Make(int parent, const std::string& name, int mode);

    // The folder holds what makes it whole: it is no longer listed. It stays
    // open and locked. Nothing happens where no folder is held.
    void Complete();
    // The folder open (O_DIRECTORY), -1 where none is held.
    int Folder() const { return m_folder.Get(); }

    // Removes the folder of that name in the open folder parent where it is
    // one (not a link), empty and locked by nobody: a folder that a killed
    // run made and left without its files. True when it was removed.
    static bool RemoveIfLeftEmpty(int parent, const std::string& name);

private:
    // Lets go of the folder: removed where it is not whole and empty,
    // unlisted, closed and so unlocked.
    void Release();

    CFileDescriptor m_parent;
    CFileDescriptor m_folder;
    // Its name in m_parent, until Complete.
    std::string m_name;
    // Its place among the listed files and folders, -1 where not listed.
    int m_listed = -1;
};
