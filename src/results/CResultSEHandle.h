#pragma once

// The secondary-electron result handle. It records nothing: choosing the
// secondary-electron distribution changes no output. The worker drives it
// like the other handles.
class CResultSEHandle
{
public:
    void AddElectron() {}
    void ComputeResults() {}
};
