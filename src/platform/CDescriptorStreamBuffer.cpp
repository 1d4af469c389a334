#include "platform/CDescriptorStreamBuffer.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t BufferBytes = 1 << 16;

}  // namespace

CDescriptorStreamBuffer::CDescriptorStreamBuffer(int descriptor, EAfterFailure afterFailure)
    : m_descriptor(descriptor), m_afterFailure(afterFailure), m_buffer(new char[BufferBytes])
{
    setp(m_buffer.get(), m_buffer.get() + BufferBytes);
}

bool CDescriptorStreamBuffer::WriteAll(const char* bytes, std::size_t count)
{
    if (m_afterFailure == EAfterFailure::GoOn)
        m_error = 0;
    while (m_error == 0 && count > 0) {
        const ssize_t written = ::write(m_descriptor, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            m_error = errno != 0 ? errno : EIO;
        else if (written == 0)
            m_error = ENOSPC;  // no progress: nothing more fits
        else {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
    }
    return m_error == 0;
}

bool CDescriptorStreamBuffer::Flush()
{
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer.get(), m_buffer.get() + BufferBytes);
    return WriteAll(m_buffer.get(), pending);
}

CDescriptorStreamBuffer::int_type CDescriptorStreamBuffer::overflow(int_type c)
{
    if (!Flush())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize CDescriptorStreamBuffer::xsputn(const char* text, std::streamsize count)
{
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    if (count <= room) {
        traits_type::copy(pptr(), text, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    // Too large for what is left: what is collected goes first, then the text.
    if (!Flush() || !WriteAll(text, static_cast<std::size_t>(count)))
        return 0;
    return count;
}

int CDescriptorStreamBuffer::sync() { return Flush() ? 0 : -1; }
