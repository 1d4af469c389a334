#pragma once

// What a whole-file write (WriteWholeFile) promises once it reports success.
// Both kinds are whole or absent whenever the program is killed: the content
// goes into a temporary file that replaces the old file in one rename.
enum class EFileKind {
    // A file the user saves (configuration and simulation files, exported
    // pictures and data): on the disk (fsync) before it replaces the old one,
    // and the rename on the disk (its folder synced) before the write
    // reports success, so that a power failure leaves the old file or the
    // new one, whole, and the new one once the save has succeeded.
    Document,
    // A file a run writes into its result folders: renamed into place as soon
    // as it is written, without waiting for the disk. A power failure or a
    // crash of the operating system before the system has written it out (on
    // Linux within about half a minute) may leave it missing, empty or cut
    // short.
    Result,
};
