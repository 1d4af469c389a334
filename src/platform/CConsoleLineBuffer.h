#pragma once

#include <map>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

class CConsoleRunDisplay;

// A stream buffer that hands what a stream writes to a console
// (CConsoleRunDisplay), each line as a text line of its own: the stream never
// waits on where the console writes. Each thread's text is collected until
// it ends a line, so that lines written at once by several threads stay
// whole; a line still unended when the buffer ends is handed on then. Every
// call may come from any thread.
class CConsoleLineBuffer : public std::streambuf
{
public:
    explicit CConsoleLineBuffer(CConsoleRunDisplay& console) : m_console(console) {}
    ~CConsoleLineBuffer() override;

    CConsoleLineBuffer(const CConsoleLineBuffer&) = delete;
    CConsoleLineBuffer& operator=(const CConsoleLineBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    CConsoleRunDisplay& m_console;
    std::mutex m_mutex;
    // Each thread's text since the last line it ended.
    std::map<std::thread::id, std::string> m_unended;
};
