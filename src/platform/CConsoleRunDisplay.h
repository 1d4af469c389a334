#pragma once

#include "platform/CRunDisplay.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>

// The run display of a batch without a window: every status text, run label
// and error goes on a line of its own to a text stream (standard error in the
// program; every line of an error of several lines after the caption), its
// control characters shown escaped (PrintableName), and the progress line is
// drawn at most once per interval, when something changed, and once more on
// ShowProgress.
//
// On a terminal (overwrite set) successive progress lines overwrite each other
// in place; any other text first ends the progress line.
//
// The lines are written by a thread of the display's own, never by the
// caller: standard error may stop taking text (a pipe whose reader was
// stopped, a terminal held by Ctrl+S), and the worker and the stop of a
// signal must not wait on it. What has not been written yet waits, up to
// PendingLimit bytes; past that, lines are left out, and a line says how many
// once the stream takes text again. A write that fails (a terminal that has
// gone, a pipe whose reader ended) loses only its own text: the next one is
// tried anew.
class CConsoleRunDisplay : public CRunDisplay
{
public:
    static constexpr std::size_t PendingLimit = 1 << 20;

    explicit CConsoleRunDisplay(std::ostream& out, bool overwrite = false,
                                std::chrono::milliseconds interval = std::chrono::milliseconds(500));
    // Ends the progress line, and waits until the stream has taken every
    // text given.
    ~CConsoleRunDisplay() override;

    CConsoleRunDisplay(const CConsoleRunDisplay&) = delete;
    CConsoleRunDisplay& operator=(const CConsoleRunDisplay&) = delete;

    void Attach(const CRunProgress& progress) override;
    void Detach() override;
    void ShowStatus(const std::string& status) override;
    void ShowRun(const std::string& label, int run, int runCount) override;
    void ShowProgress() override;
    void ShowError(const std::string& message, const std::string& caption) override;

    // Waits up to limit until the stream has taken every text given so far;
    // false where it has not (a program about to end at once gives up on
    // them then).
    bool Flush(std::chrono::milliseconds limit);

private:
    // The writer's thread.
    void Write();
    // Both with m_mutex held: the text joins what waits to be written.
    void QueueProgressLine();
    void QueueTextLine(const std::string& text);
    void Queue(const std::string& text);
    // With m_mutex held: whether the writer has text to write, a line that
    // counts those left out included.
    bool HasText() const;

    std::ostream& m_out;
    const bool m_overwrite;
    const std::chrono::milliseconds m_interval;

    std::mutex m_mutex;
    // The writer: text to write, or the end.
    std::condition_variable m_wake;
    // Flush: the writer has written all it had.
    std::condition_variable m_written;
    const CRunProgress* m_progress = nullptr;
    std::uint64_t m_drawnVersion = 0;
    bool m_lineOpen = false;  // an overwritable progress line is on screen
    std::size_t m_lineLength = 0;
    // What waits to be written, and whether the writer is writing.
    std::string m_pending;
    bool m_writing = false;
    // Lines left out past PendingLimit since the stream last took text.
    std::size_t m_leftOut = 0;
    bool m_ending = false;
    // Last: it runs Write until the object ends.
    std::thread m_writer;
};
