#include "platform/CStandardErrorConsole.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>
#include <utility>

namespace {

std::atomic<CStandardErrorConsole*> live{nullptr};

ssize_t WriteToBuffer(void* buffer, const char* text, std::size_t size)
{
    return static_cast<std::streambuf*>(buffer)->sputn(text, static_cast<std::streamsize>(size));
}

// A stream of the C library whose text goes to buffer, unbuffered as stderr
// is; none where it cannot be made.
FILE* OpenOver(std::streambuf& buffer)
{
    cookie_io_functions_t calls{};
    calls.write = WriteToBuffer;
    FILE* file = fopencookie(&buffer, "w", calls);
    if (file != nullptr)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

}  // namespace

CStandardErrorConsole::CStandardErrorConsole(std::streambuf* out)
    : m_descriptor(STDERR_FILENO, CDescriptorStreamBuffer::EAfterFailure::GoOn),
      m_standardError(out != nullptr ? out : &m_descriptor),
      m_console(m_standardError, out == nullptr && isatty(STDERR_FILENO) != 0),
      m_lines(m_console),
      m_previous(std::cerr.rdbuf(&m_lines)),
      m_linesFile(OpenOver(m_lines))
{
    // The C library's stderr may be set (a variable of the GNU C library),
    // and the libraries read it at each call.
    if (m_linesFile != nullptr)
        m_previousFile = std::exchange(stderr, m_linesFile);
    live = this;
    // A library that ends the process (exit) leaves the object alive.
    static const bool writtenOutAtExit = std::atexit([] { WriteOut(); }) == 0;
    (void)writtenOutAtExit;
}

CStandardErrorConsole::~CStandardErrorConsole()
{
    CStandardErrorConsole* self = this;
    live.compare_exchange_strong(self, nullptr);
    std::cerr.rdbuf(m_previous);
    if (m_linesFile != nullptr) {
        stderr = m_previousFile;
        std::fclose(m_linesFile);
    }
}

bool CStandardErrorConsole::WriteOut(std::chrono::milliseconds limit)
{
    CStandardErrorConsole* console = live;
    if (console == nullptr) {
        std::cerr.flush();
        return true;
    }
    return console->m_console.Flush(limit);
}
