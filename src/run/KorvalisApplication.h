#pragma once

#include "options/SApplicationDataAndOption.h"

// The application's state beside its options and results: the application's
// folder set and the batch mark (a batch from the command line: the end of
// its run ends the program).
struct KorvalisApplication {
    SApplicationDataAndOption m_applicationDataAndOption;
    bool m_batch = false;

    void SetBatch(bool batch) { m_batch = batch; }
    bool IsBatch() const { return m_batch; }
};
