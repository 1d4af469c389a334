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
// ("No space left on device", "it is a folder", ...). An exception of write
// removes the temporary and passes on.
//
// The target:
// - a file that exists keeps its permission bits, which the temporary file
//   has from its creation on (less the umask); one that the user may not
//   write (as an open for writing would find) is refused;
// - a symbolic link to a plain file: the file it leads to is written whole
//   (and the link stays as it is); a link that leads to no file is refused,
//   and so is a link of another user in a folder where everyone may create
//   files (sticky and writable by all), which the system's protected links
//   would not follow either; the reason names that link and its owner;
// - a folder, a FIFO, a device or a socket is refused.
//
// Before writing, the temporary files of writers that are gone (killed
// during a write) are removed from the target's folder.
bool WriteWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& reason,
                    EFileKind kind = EFileKind::Document);
bool WriteWholeFile(const std::string& path, std::string_view content, std::string& reason,
                    EFileKind kind = EFileKind::Document);
