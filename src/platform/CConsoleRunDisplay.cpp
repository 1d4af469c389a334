#include "platform/CConsoleRunDisplay.h"

#include "platform/CRunProgress.h"
#include "platform/PrintableText.h"

#include <ostream>
#include <utility>

CConsoleRunDisplay::CConsoleRunDisplay(std::ostream& out, bool overwrite, std::chrono::milliseconds interval)
    : m_out(out), m_overwrite(overwrite), m_interval(interval), m_writer([this] { Write(); })
{
}

CConsoleRunDisplay::~CConsoleRunDisplay()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = nullptr;
        if (m_lineOpen)
            Queue("\n");
        m_lineOpen = false;
        m_ending = true;
    }
    m_wake.notify_all();
    m_writer.join();
}

void CConsoleRunDisplay::Attach(const CRunProgress& progress)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_progress = &progress;
    m_drawnVersion = progress.Version();
}

void CConsoleRunDisplay::Detach()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_progress = nullptr;
}

void CConsoleRunDisplay::ShowStatus(const std::string& status)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        QueueTextLine(status);
    }
    m_wake.notify_all();
}

void CConsoleRunDisplay::ShowRun(const std::string& label, int run, int runCount)
{
    // The counter stands on the progress line; before the first run point
    // there is no label to show.
    if (label.empty())
        return;
    ShowStatus(label);
}

void CConsoleRunDisplay::ShowProgress()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_progress != nullptr)
            QueueProgressLine();
    }
    m_wake.notify_all();
}

void CConsoleRunDisplay::ShowError(const std::string& message, const std::string& caption)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Each line of a message of several carries the caption, so that every
        // line read alone still says what it is.
        std::size_t begin = 0;
        do {
            const std::size_t end = message.find('\n', begin);
            const std::string line = message.substr(begin, end == std::string::npos ? end : end - begin);
            QueueTextLine(caption.empty() ? line : caption + ": " + line);
            begin = end == std::string::npos ? end : end + 1;
        } while (begin != std::string::npos);
    }
    m_wake.notify_all();
}

bool CConsoleRunDisplay::Flush(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_written.wait_for(lock, limit, [this] { return !HasText() && !m_writing; });
}

void CConsoleRunDisplay::Write()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_mutex);
    Clock::time_point tick = Clock::now() + m_interval;
    for (;;) {
        m_wake.wait_until(lock, tick, [this] { return m_ending || HasText(); });
        if (Clock::now() >= tick) {
            tick = Clock::now() + m_interval;
            if (m_progress != nullptr && m_progress->Version() != m_drawnVersion)
                QueueProgressLine();
        }
        if (!HasText()) {
            if (m_ending)
                return;
            continue;
        }
        std::string text = std::exchange(m_pending, {});
        if (m_leftOut > 0)
            text.append("(")
                .append(std::to_string(std::exchange(m_leftOut, 0)))
                .append(" lines left out here: standard error took no text for a while)\n");
        m_writing = true;
        lock.unlock();
        // A stream that failed stays bad and writes nothing more: each text
        // is tried anew.
        m_out.clear();
        m_out << text;
        m_out.flush();
        lock.lock();
        m_writing = false;
        m_written.notify_all();
    }
}

void CConsoleRunDisplay::QueueProgressLine()
{
    m_drawnVersion = m_progress->Version();
    const std::string line = m_progress->Snapshot().Line();
    if (!m_overwrite) {
        Queue(line + '\n');
        return;
    }
    // Blank out the rest of a longer line drawn before.
    Queue('\r' + line + std::string(line.size() < m_lineLength ? m_lineLength - line.size() : 0, ' '));
    m_lineLength = line.size();
    m_lineOpen = true;
}

void CConsoleRunDisplay::QueueTextLine(const std::string& text)
{
    if (m_lineOpen) {
        Queue("\n");
        m_lineOpen = false;
        m_lineLength = 0;
    }
    Queue(PrintableName(text) + '\n');
}

bool CConsoleRunDisplay::HasText() const { return !m_pending.empty() || m_leftOut > 0; }

void CConsoleRunDisplay::Queue(const std::string& text)
{
    // Once a line is left out, so is every one after it until the stream
    // takes text again: the line that counts them stands where they would.
    if (m_leftOut > 0 || m_pending.size() + text.size() > PendingLimit) {
        m_leftOut += text.find('\n') != std::string::npos ? 1 : 0;
        return;
    }
    m_pending += text;
}
