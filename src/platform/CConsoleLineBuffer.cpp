/*
 * Gathers each thread's text until a newline and hands every whole line to the console's
 * ShowStatus. overflow passes single characters through xsputn, so every write is taken under the
 * one mutex.
 */
#include "platform/CConsoleLineBuffer.h"

#include "platform/CConsoleRunDisplay.h"

#include <string_view>

CConsoleLineBuffer::~CConsoleLineBuffer()
{
    // Lines left unended go out in thread-id order, which is the map's order.
    for (const auto& [thread, line] : m_unended)
        m_console.ShowStatus(line);
}

CConsoleLineBuffer::int_type CConsoleLineBuffer::overflow(int_type c)
{
    // EOF carries no character, and not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
}

std::streamsize CConsoleLineBuffer::xsputn(const char* text, std::streamsize count)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // operator[] makes an empty entry for a thread's first write.
    std::string& line = m_unended[std::this_thread::get_id()];
    std::string_view rest(text, static_cast<std::size_t>(count));
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        line.append(rest.substr(0, end));
        m_console.ShowStatus(line);
        line.clear();
        rest.remove_prefix(end + 1);
    }
    line.append(rest);
    // An empty entry is dropped, so the map keeps only threads that have a partial line.
    if (line.empty())
        m_unended.erase(std::this_thread::get_id());
    // The console takes every byte, so the full count is returned.
    return count;
}
