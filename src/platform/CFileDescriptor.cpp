/*
 * Moves and closes an owned descriptor; -1 marks that none is open.
 */
#include "platform/CFileDescriptor.h"

#include <unistd.h>

CFileDescriptor& CFileDescriptor::operator=(CFileDescriptor&& other) noexcept
{
    if (this != &other) {
        Close();
        m_descriptor = other.m_descriptor;
        // Emptied so the source's destructor leaves the moved descriptor open.
        other.m_descriptor = -1;
    }
    return *this;
}

void CFileDescriptor::Close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}
