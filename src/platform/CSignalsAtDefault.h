#pragma once

#include <csignal>
#include <initializer_list>
#include <vector>

// The signals named at their default action while the object lives, their
// earlier actions put back at its end: SIGCHLD, say, where an ignored one
// would have the system reap a child by itself and lose its exit status, or
// SIGINT, which a background job of a script starts with ignored. A signal
// whose action cannot be read or set is left as it was.
class CSignalsAtDefault
{
public:
    explicit CSignalsAtDefault(std::initializer_list<int> signals);
    ~CSignalsAtDefault();

    CSignalsAtDefault(const CSignalsAtDefault&) = delete;
    CSignalsAtDefault& operator=(const CSignalsAtDefault&) = delete;

private:
    struct SSaved {
        int signal = 0;
        struct sigaction action {
        };
    };
    std::vector<SSaved> m_saved;
};
