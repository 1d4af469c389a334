#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

// An output stream buffer over an open file descriptor: what a stream writes
// is collected and written in large blocks, the rest at sync. The first write
// that fails stops the buffer (the stream then goes bad) and keeps the
// system's error number.
class CDescriptorStreamBuffer : public std::streambuf
{
public:
    explicit CDescriptorStreamBuffer(int descriptor);

    CDescriptorStreamBuffer(const CDescriptorStreamBuffer&) = delete;
    CDescriptorStreamBuffer& operator=(const CDescriptorStreamBuffer&) = delete;

    // The error number of the first failed write; 0 while none failed.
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
    // Left as allocated: only what the stream writes into it is read.
    std::unique_ptr<char[]> m_buffer;
    int m_error = 0;
};
