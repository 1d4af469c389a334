#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

// An output stream buffer over an open file descriptor: what a stream writes
// is collected and written in large blocks, the rest at sync, straight to the
// descriptor (no lock of the C library's streams is taken). A small file
// (up to FirstBlockBytes) is collected in the object itself; a larger one
// in a block of its own, taken once the first is full. The first write
// that fails stops the buffer (the stream then goes bad) and keeps the
// system's error number; or, where the buffer is made to go on after a
// failure (standard error, which a closed terminal fails for a while), it
// loses what it collected and tries the next write anew.
class CDescriptorStreamBuffer : public std::streambuf
{
public:
    enum class EAfterFailure { Stop, GoOn };

    static constexpr std::size_t FirstBlockBytes = 8192;
    static constexpr std::size_t LargeBlockBytes = 65536;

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
    // Collects into the large block from here on.
    void UseLargeBlock();

    int m_descriptor;
    EAfterFailure m_afterFailure;
    // Left as they are: only what the stream writes into them is read.
    char m_firstBlock[FirstBlockBytes];
    std::unique_ptr<char[]> m_largeBlock;
    int m_error = 0;
};
