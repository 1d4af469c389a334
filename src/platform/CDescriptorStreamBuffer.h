#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

// An output stream buffer over an open file descriptor: what a stream writes
// is collected and written in large blocks, the rest at sync, straight to the
// descriptor (no lock of the C library's streams is taken). The first write
// that fails stops the buffer (the stream then goes bad) and keeps the
// system's error number; or, where the buffer is made to go on after a
// failure (standard error, which a closed terminal fails for a while), it
// loses what it collected and tries the next write anew.
class CDescriptorStreamBuffer : public std::streambuf
{
public:
    enum class EAfterFailure { Stop, GoOn };

    explicit CDescriptorStreamBuffer(int descriptor, EAfterFailure afterFailure = EAfterFailure::Stop);

    CDescriptorStreamBuffer(const CDescriptorStreamBuffer&) = delete;
    CDescriptorStreamBuffer& operator=(const CDescriptorStreamBuffer&) = delete;

    // The error number of the first failed write (of the last, where the
    // buffer goes on); 0 while none failed.
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes the bytes whole; false, keeping the error, when it cannot.
    bool WriteAll(const char* bytes, std::size_t count);
    bool Flush();

    int m_descriptor;
    EAfterFailure m_afterFailure;
    // Left as allocated: only what the stream writes into it is read.
    std::unique_ptr<char[]> m_buffer;
    int m_error = 0;
};
