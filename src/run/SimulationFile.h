#pragma once

#include "options/SOption.h"
#include "run/SResult.h"

#include <string>

class CWarningSink;

// Outcome of writing or reading a whole simulation file (.kvs).
struct SSimulationFileStatus {
    bool m_error = false;   // true: the file failed, m_message says why
    std::string m_message;  // names the file and the reason (record and line when reading);
                            // of a write that succeeded, what it warns of, if anything
};

// The simulation file keeps every queued configuration and the results of
// every run point in one text file: the option half (count, then the records
// of each configuration), one empty line, the result half (run point count,
// then the records of each run point), one empty line. Lines end in a single
// line feed; numbers are written independently of the locale.

// Writes the options and results into path, whole or not at all
// (WriteWholeFile): a write that fails, or is killed, leaves the file at
// path as it was; its temporary file beside it is removed, or, after a kill,
// by the next write into that folder.
// Options that the reader would refuse (WhySimulationOptionsRefused) are not
// written: the status says why, and the file at path stays as it was.
// A folder the file does not hold (SApplicationDataAndOption::FileHolds: 260
// characters or more, or none), written as an empty line, is named in
// m_message of the successful status, with its configuration: the file
// opens with the program's folder in its place. So is an element's symbol
// or name of 200 characters or more, or a region's label of 256 or more,
// written empty, with its configuration, section and key.
SSimulationFileStatus WriteSimulationFile(const std::string& path, const SOption& options, const SResult& results);

// Reads path into options and results. Both halves are read into new records
// and replace the given ones only when the whole file has been read; on any
// error (a damaged or truncated file, a count out of range, text after the
// results, options a simulation file may not hold: WhySimulationOptionsRefused,
// checked before the result half is read) both stay as they were and the
// status says why. Never throws.
// Options a run does not start on (values outside the range a configuration
// file may hold, a region 1 without matter, values that ask together for
// more than a run point lays out: FindOptionOutsideFileLimits) do not keep
// the file from opening, so that its results can always be seen: each
// configuration's are told to warnings, naming the file, the configuration,
// the section, the key and, for a value outside its range, its line; the
// start of a run refuses them. The memory a run of the options would need
// is not checked either: that bound applies when a run starts.
// Nor does a line missing among the lines of text that end a configuration
// (ReadOptionHalf): a configuration missing one of its folder lines, where
// no folder can be told from another, takes folders (the program's) in
// place of all five; one missing its name's line is read without a name.
// Each is told to warnings with the lines where the line is missing.
// A folder line read empty otherwise (the writer saves a folder of 260
// characters or more so, and an empty one) gives the program's folder in
// its place: told to warnings, one for each configuration, naming the
// lines, the folders and those taken, so that a run never writes its run
// points into the current folder for want of a result folder.
// m_resultGeneral is never stored: it keeps its size and content, so it may
// not match the run points read.
SSimulationFileStatus ReadSimulationFile(const std::string& path, SOption& options, SResult& results,
                                         const SApplicationDataAndOption& folders, CWarningSink* warnings = nullptr);

// Why a simulation file cannot hold the options, empty when it can: no
// configuration, or more run points than a run holds (the result half
// could not be laid out). The reader refuses such a file, and the writer
// refuses to write it, so that every file written opens again.
std::string WhySimulationOptionsRefused(const SOption& options);

// Moves the stored lists of read (every list but m_resultGeneral) and its
// count into results; results.m_resultGeneral stays as it is.
void ReplaceStoredResults(SResult& results, SResult&& read);
