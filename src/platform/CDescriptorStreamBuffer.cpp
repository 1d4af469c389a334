/*
 * Collects stream output in a put area, starting in the inline block and moving to the heap block
 * at the first overflow. Flush empties the area through WriteAll, which loops on write() until all
 * bytes are out or an error is kept.
 */
#include "platform/CDescriptorStreamBuffer.h"

#include <cerrno>
#include <unistd.h>

CDescriptorStreamBuffer::CDescriptorStreamBuffer(int descriptor, EAfterFailure afterFailure)
    : m_descriptor(descriptor), m_afterFailure(afterFailure)
{
    setp(m_firstBlock, m_firstBlock + FirstBlockBytes);
}

void CDescriptorStreamBuffer::UseLargeBlock()
{
    // The large block is allocated once and reused.
    if (!m_largeBlock)
        m_largeBlock.reset(new char[LargeBlockBytes]);
    setp(m_largeBlock.get(), m_largeBlock.get() + LargeBlockBytes);
}

bool CDescriptorStreamBuffer::WriteAll(const char* bytes, std::size_t count)
{
    // GoOn clears the last error so each write is tried anew. Stop keeps the first error, and
    // every later WriteAll returns false without writing.
    if (m_afterFailure == EAfterFailure::GoOn)
        m_error = 0;
    while (m_error == 0 && count > 0) {
        const ssize_t written = ::write(m_descriptor, bytes, count);
        // A write cut short by a signal is retried.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            m_error = errno != 0 ? errno : EIO;
        else if (written == 0)
            m_error = ENOSPC;  // no progress: nothing more fits
        else {
            // A partial write advances, and the loop writes the rest.
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
    }
    return m_error == 0;
}

bool CDescriptorStreamBuffer::Flush()
{
    char* const block = pbase();
    const std::size_t pending = static_cast<std::size_t>(pptr() - block);
    // The put area is reset before writing, so a failed write still drops the collected bytes.
    setp(block, epptr());
    return WriteAll(block, pending);
}

CDescriptorStreamBuffer::int_type CDescriptorStreamBuffer::overflow(int_type c)
{
    // This also runs when the inline block fills. For example, the 8193rd byte flushes 8192 bytes,
    // switches to the large block and is stored there.
    if (!Flush())
        return traits_type::eof();
    UseLargeBlock();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize CDescriptorStreamBuffer::xsputn(const char* text, std::streamsize count)
{
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    // When the text fits, it is only copied.
    if (count <= room) {
        traits_type::copy(pptr(), text, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    // Too large for what is left: what is collected goes first, then the
    // text, collected where it fits in the large block.
    if (!Flush())
        return 0;
    UseLargeBlock();
    // Once the large block is empty it has 65536 bytes of room, so the recursive call copies the
    // text.
    if (count <= static_cast<std::streamsize>(LargeBlockBytes))
        return xsputn(text, count);
    // A text larger than the block goes straight to the descriptor; returning 0 on failure makes
    // the stream go bad.
    return WriteAll(text, static_cast<std::size_t>(count)) ? count : 0;
}

// On failure it returns -1, so the stream's flush sets badbit.
int CDescriptorStreamBuffer::sync() { return Flush() ? 0 : -1; }
