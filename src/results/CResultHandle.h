#pragma once

struct STrajectory;

// What a handle lays out as it is built: all that its electrons fill and its
// results need, or only what settles its options (WriteBack) and the run
// point's entries that it fills at once, for a run point that a stop passed
// over: no electron reaches such a handle, and it computes nothing.
enum class EHandleLayout { Whole, SettingsOnly };

// What a run point does with each of its result handles that is on, in this
// order: AddElectron once per walked electron, ComputeResults once the
// electrons have run, WriteFiles when result files are on. A handle reads its
// options when it is built and never writes them; what it lowers or switches
// off it tells through its own WriteBack.
class CResultHandle
{
public:
    virtual ~CResultHandle() = default;

    // Accumulates one walked electron.
    virtual void AddElectron(const STrajectory& trajectory) = 0;
    // Turns the sums into the run point's results.
    virtual void ComputeResults() = 0;
    // Writes the handle's result files into the run point's folder, trying
    // every one of them; throws CResultFileError naming those that could not
    // be written.
    virtual void WriteFiles() = 0;
};
