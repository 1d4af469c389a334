#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of the process can grow past the given size: a
// write beyond it fails as on a full disk (also for a privileged user), and
// the signal the system sends for it is ignored.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    // Whether the limit took effect.
    bool IsSet() const { return m_set; }

private:
    void (*m_previousHandler)(int);
    rlimit m_saved{};
    bool m_set = false;
};
