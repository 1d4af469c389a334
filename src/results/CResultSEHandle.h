#pragma once

#include "results/CResultHandle.h"

// The secondary-electron result handle. It records nothing and writes no
// file: choosing the secondary-electron distribution changes no output. The
// run point drives it like the other handles.
class CResultSEHandle : public CResultHandle
{
public:
    void AddElectron(const STrajectory&) override {}
    void ComputeResults() override {}
    void WriteFiles() override {}
};
