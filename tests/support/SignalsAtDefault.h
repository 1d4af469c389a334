#pragma once

#include <csignal>

// SIGINT and SIGTERM at their default action while the object lives, as a
// shell starts a command in the foreground, whatever the suite was started
// with (a background job of a script starts with SIGINT ignored, and the
// program keeps an ignored signal ignored); the actions before come back at
// the end.
class SignalsAtDefault
{
public:
    SignalsAtDefault()
    {
        struct sigaction standard {
        };
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        ::sigaction(SIGINT, &standard, &m_interrupt);
        ::sigaction(SIGTERM, &standard, &m_terminate);
    }
    ~SignalsAtDefault()
    {
        ::sigaction(SIGINT, &m_interrupt, nullptr);
        ::sigaction(SIGTERM, &m_terminate, nullptr);
    }
    SignalsAtDefault(const SignalsAtDefault&) = delete;
    SignalsAtDefault& operator=(const SignalsAtDefault&) = delete;

private:
    struct sigaction m_interrupt {
    };
    struct sigaction m_terminate {
    };
};
