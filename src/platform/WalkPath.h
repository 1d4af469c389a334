#pragma once

#include "platform/CFileDescriptor.h"

#include <string>

// Where a path leads, found one name at a time from the current folder (or
// the root) as the system finds it, each folder on the way held open: a
// folder that is swapped for a link once the walk has passed it changes
// nothing of where the walk ends, and whatever is done afterwards in the
// folder reached is done through its descriptor.
//
// Symbolic links on the way are followed as the system follows them, at
// most 40 in all (the 41st gives "Too many levels of symbolic links"), each
// under the system's rule for protected links, whatever the system's own
// setting: a link in a folder where everyone may create files and only
// their owners remove them (sticky and writable by all, as /tmp) is
// followed only by its owner (the effective user) or when it belongs to the
// folder's owner; any other may have been planted there to redirect a
// write. Such a link ends the walk with a reason that names it and its owner.
struct SWalkedPath {
    // The folder that holds the last name, opened as a place (O_PATH): for
    // the calls relative to a folder (openat, renameat, unlinkat, ...).
    CFileDescriptor folder;
    // The last name in that folder: absent, or anything but a link that the
    // walk was to follow.
    std::string name;
    // The folder as the walk reached it, for messages.
    std::string shownFolder;
    // The folder was entered through a symbolic link as its last step: it
    // is itself a link, its folder another's.
    bool folderIsLink = false;
    // The path's last name was a link, and the walk followed it.
    bool lastNameWasLink = false;
};

// Whether the walk follows a link at the path's last name, or stops at it.
enum class ELastName { Follow, Keep };

// Whether a walk makes the folders that are missing on its way.
enum class EMissingFolders { Refuse, Make };

// False with the reason when the path is longer than the system takes one
// ("File name too long"), when a name on the way is missing, is no folder,
// may not be searched, or is a link that is not followed; "it is a symbolic link
// that leads to no file (...)" when it is the link at the last name whose
// way fails. A last name that is missing is no failure.
bool WalkPath(const std::string& path, ELastName lastName, SWalkedPath& walked, std::string& reason);

// The folder that path names (the current one when it is empty), reached as
// WalkPath reaches it, the folder's own name too (a link there is followed
// under the same rule), and held open in walked.folder; walked.name is ".".
// With EMissingFolders::Make each folder missing on the way is made in the
// folder reached before it, through that folder's descriptor (0777 less the
// umask, as mkdir -p makes them); one that another process made meanwhile
// is taken as found. A name missing among those of a link that was followed
// is not made: that link leads nowhere, and the walk fails as the system's
// would ("No such file or directory").
bool WalkToFolder(const std::string& path, EMissingFolders missing, SWalkedPath& walked, std::string& reason);
