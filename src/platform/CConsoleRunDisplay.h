#pragma once

#include "platform/CRunDisplay.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <thread>

// The run display of a batch without a window: every status text, run label
// and error goes on a line of its own to a text stream (standard error in the
// program; every line of an error of several lines after the caption), its
// control characters shown escaped (PrintableName), and
// the progress line is written by a ticker of its own at most once per
// interval, when something changed, and once more on ShowProgress.
//
// On a terminal (overwrite set) successive progress lines overwrite each other
// in place; any other text first ends the progress line.
class CConsoleRunDisplay : public CRunDisplay
{
public:
    explicit CConsoleRunDisplay(std::ostream& out, bool overwrite = false,
                                std::chrono::milliseconds interval = std::chrono::milliseconds(500));
    ~CConsoleRunDisplay() override;

    CConsoleRunDisplay(const CConsoleRunDisplay&) = delete;
    CConsoleRunDisplay& operator=(const CConsoleRunDisplay&) = delete;

    void Attach(const CRunProgress& progress) override;
    void Detach() override;
    void ShowStatus(const std::string& status) override;
    void ShowRun(const std::string& label, int run, int runCount) override;
    void ShowProgress() override;
    void ShowError(const std::string& message, const std::string& caption) override;

private:
    void Tick();
    // Both with m_mutex held.
    void WriteProgressLine();
    void WriteTextLine(const std::string& text);

    std::ostream& m_out;
    const bool m_overwrite;
    const std::chrono::milliseconds m_interval;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    const CRunProgress* m_progress = nullptr;
    std::uint64_t m_drawnVersion = 0;
    bool m_lineOpen = false;  // an overwritable progress line is on screen
    std::size_t m_lineLength = 0;
    bool m_tickerStop = false;
    std::thread m_ticker;
};
