#pragma once

#include "platform/IgnoreWriteSignals.h"

#include <sys/resource.h>

// While it lives, no file of the process can grow past the given size: a
// write beyond it fails with "File too large" (also for a privileged user).
// The test process first does what the program does first thing
// (IgnoreWriteSignals), so that the writers meet the limit as they do in
// the program; the program's own start is tested by tst_ProgramProcess.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        IgnoreWriteSignals();
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~CFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    // Whether the limit took effect.
    bool IsSet() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
};
