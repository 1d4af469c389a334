#pragma once

// An open file descriptor of its own, closed when the object goes. It moves
// and is never copied.
class CFileDescriptor
{
public:
    CFileDescriptor() = default;
    // Takes descriptor over; below 0 for none (a failed open).
    explicit CFileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~CFileDescriptor() { Close(); }

    CFileDescriptor(CFileDescriptor&& other) noexcept : m_descriptor(other.m_descriptor) { other.m_descriptor = -1; }
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept;
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    // The descriptor, -1 when none is open.
    int Get() const { return m_descriptor; }
    bool IsOpen() const { return m_descriptor >= 0; }

private:
    void Close();

    int m_descriptor = -1;
};
