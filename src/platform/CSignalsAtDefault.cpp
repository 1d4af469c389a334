#include "platform/CSignalsAtDefault.h"

CSignalsAtDefault::CSignalsAtDefault(std::initializer_list<int> signals)
{
    struct sigaction standard {
    };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : signals) {
        SSaved saved;
        saved.signal = signal;
        if (::sigaction(signal, &standard, &saved.action) == 0)
            m_saved.push_back(saved);
    }
}

CSignalsAtDefault::~CSignalsAtDefault()
{
    for (const SSaved& saved : m_saved)
        ::sigaction(saved.signal, &saved.action, nullptr);
}
