#pragma once

#include "platform/CConsoleLineBuffer.h"
#include "platform/CConsoleRunDisplay.h"
#include "platform/CDescriptorStreamBuffer.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <streambuf>

// The program's standard error while the object lives: its console
// (CConsoleRunDisplay) writes every line on a thread of its own, and what the
// program writes to std::cerr, and the libraries it uses to the C library's
// stderr (the X library, D-Bus, fontconfig), goes to the console line by
// line (CConsoleLineBuffer) instead of to standard error itself. So standard
// error may take no text for as long as it likes (a pipe that nobody reads,
// a terminal held by Ctrl+S): no other thread waits on it, and the console
// leaves lines out past its bound (CConsoleRunDisplay::PendingLimit). Where
// standard error is a terminal, the console's progress lines overwrite each
// other. Only what a library writes straight to the descriptor (no library
// the program uses but the C library's own messages of a crash) passes by.
//
// One object at a time, made on the main thread before any other thread
// writes to std::cerr; it starts a thread (the console's writer), so the
// program's forks that need a single thread (the display probes) come before
// it. The destructor has std::cerr and stderr write to standard error
// itself again, then ends the console, which waits until standard error has
// taken every line (a batch bounds that wait first: FinishConsole). Where a
// library ends the process with exit (Qt's X platform, when its display goes
// away), the console has LastLinesLimit to write its lines out.
class CStandardErrorConsole
{
public:
    // Far beyond what standard error takes to show a few lines: one that
    // takes none for that long (its reader stopped, a terminal held by
    // Ctrl+S) loses the last lines of a program that ends at once.
    static constexpr std::chrono::milliseconds LastLinesLimit{1000};

    // out: where the console writes; standard error's descriptor itself
    // where none is given (a test gives the buffer that stands for it).
    explicit CStandardErrorConsole(std::streambuf* out = nullptr);
    ~CStandardErrorConsole();

    CStandardErrorConsole(const CStandardErrorConsole&) = delete;
    CStandardErrorConsole& operator=(const CStandardErrorConsole&) = delete;

    CConsoleRunDisplay& Console() { return m_console; }

    // For a process about to end, or to start again, at once (_exit, exec),
    // which loses what the console still holds: waits up to limit until the
    // console of the object alive has written every line given so far; at
    // once where no object lives (std::cerr writes itself). False where lines
    // are left.
    static bool WriteOut(std::chrono::milliseconds limit = LastLinesLimit);

private:
    // Standard error's descriptor itself, for the console's writer alone:
    // written without the C library's stream, whose lock the writer would
    // hold while standard error takes nothing (and the process's end, which
    // flushes that stream, would wait on it).
    CDescriptorStreamBuffer m_descriptor;
    // Over out, or m_descriptor.
    std::ostream m_standardError;
    CConsoleRunDisplay m_console;
    CConsoleLineBuffer m_lines;
    std::streambuf* m_previous;
    // The C library's stream over m_lines, standing for stderr, and the one
    // before; none where it could not be made.
    FILE* m_linesFile = nullptr;
    FILE* m_previousFile = nullptr;
};
