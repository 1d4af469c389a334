#include "platform/CConsoleRunDisplay.h"

#include "platform/CRunProgress.h"
#include "platform/PrintableText.h"

#include <ostream>

CConsoleRunDisplay::CConsoleRunDisplay(std::ostream& out, bool overwrite, std::chrono::milliseconds interval)
    : m_out(out), m_overwrite(overwrite), m_interval(interval)
{
}

CConsoleRunDisplay::~CConsoleRunDisplay()
{
    Detach();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lineOpen) {
        m_out << '\n';
        m_out.flush();
        m_lineOpen = false;
    }
}

void CConsoleRunDisplay::Attach(const CRunProgress& progress)
{
    Detach();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress = &progress;
    m_drawnVersion = progress.Version();
    m_tickerStop = false;
    m_ticker = std::thread([this]() { Tick(); });
}

void CConsoleRunDisplay::Detach()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tickerStop = true;
    }
    m_wake.notify_all();
    if (m_ticker.joinable())
        m_ticker.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress = nullptr;
}

void CConsoleRunDisplay::Tick()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_tickerStop) {
        m_wake.wait_for(lock, m_interval, [this]() { return m_tickerStop; });
        if (m_tickerStop)
            break;
        if (m_progress != nullptr && m_progress->Version() != m_drawnVersion)
            WriteProgressLine();
    }
}

void CConsoleRunDisplay::ShowStatus(const std::string& status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteTextLine(status);
}

void CConsoleRunDisplay::ShowRun(const std::string& label, int run, int runCount)
{
    // The counter stands on the progress line; before the first run point
    // there is no label to show.
    if (label.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteTextLine(label);
}

void CConsoleRunDisplay::ShowProgress()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_progress != nullptr)
        WriteProgressLine();
}

void CConsoleRunDisplay::ShowError(const std::string& message, const std::string& caption)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each line of a message of several carries the caption, so that every
    // line read alone still says what it is.
    std::size_t begin = 0;
    do {
        const std::size_t end = message.find('\n', begin);
        const std::string line = message.substr(begin, end == std::string::npos ? end : end - begin);
        WriteTextLine(caption.empty() ? line : caption + ": " + line);
        begin = end == std::string::npos ? end : end + 1;
    } while (begin != std::string::npos);
}

void CConsoleRunDisplay::WriteProgressLine()
{
    m_drawnVersion = m_progress->Version();
    const std::string line = m_progress->Snapshot().Line();
    if (m_overwrite) {
        m_out << '\r' << line;
        // Blank out the rest of a longer line drawn before.
        if (line.size() < m_lineLength)
            m_out << std::string(m_lineLength - line.size(), ' ');
        m_lineLength = line.size();
        m_lineOpen = true;
    } else {
        m_out << line << '\n';
    }
    m_out.flush();
}

void CConsoleRunDisplay::WriteTextLine(const std::string& text)
{
    if (m_lineOpen) {
        m_out << '\n';
        m_lineOpen = false;
        m_lineLength = 0;
    }
    m_out << PrintableName(text) << '\n';
    m_out.flush();
}
