#pragma once

#include "platform/EFileKind.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// Writes a file whole or not at all; every file the program writes goes
// through here. The content goes into a new temporary file of this process
// beside the target (CTemporaryFile: a unique name, created exclusive, never
// through a link), which replaces the target in one rename: a document once
// it is on the disk, a result file at once (EFileKind says what each
// promises after a power failure). Two writers of one target never share a temporary file: each
// that reports success has put its whole content there, and the file left is
// the one renamed last.
//
// When anything fails (the temporary cannot be created, a write fails or the
// disk is full, the rename fails) the temporary is removed, the target is
// left as it was, and the result is false with reason holding the cause
// ("No space left on device", "it is a folder", ...). A document whose
// folder cannot be written to the disk after the rename is in place, whole,
// and reported as a failure too: a power failure may undo it. An exception
// of write removes the temporary and passes on.
//
// The way to the target is walked by WalkPath: each symbolic link on it, a
// folder's or the target's, is followed as the system follows it (up to 40),
// and none of another user in a folder where everyone may create files
// (sticky and writable by all), which the system's protected links would not
// follow either; the reason names that link and its owner. The folder reached
// is held open from then on: the temporary is created, renamed and removed
// through it, and a folder on the way swapped for a link meanwhile redirects
// nothing.
//
// The target:
// - a file that exists keeps its permission bits, which the temporary file
//   has from its creation on (less the umask); one that the user may not
//   write (as an open for writing would find) is refused;
// - a symbolic link to a plain file: the file it leads to is written whole
//   (and the link stays as it is); a link that leads to no file is refused;
// - a folder, a FIFO, a device or a socket is refused.
//
// Before writing, the temporary files of writers that are gone (killed
// during a write) are removed from the target's folder, unless that folder
// is itself a symbolic link.
bool WriteWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& reason,
                    EFileKind kind = EFileKind::Document);
bool WriteWholeFile(const std::string& path, std::string_view content, std::string& reason,
                    EFileKind kind = EFileKind::Document);

// The same for a file of that name in a folder held open that this process
// made new and holds (a run point's folder): no walk, since nothing on the
// way is looked up again, and no search for what killed writers left, since
// none wrote there. A link standing at the name is refused, not followed;
// a name that is not one file's name in the folder ("", ".", "..", one with
// a "/") is refused.
bool WriteWholeFileIn(int folder, const std::string& name, std::string_view content, std::string& reason,
                      EFileKind kind = EFileKind::Result);
