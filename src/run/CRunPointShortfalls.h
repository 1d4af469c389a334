#pragma once

#include <array>
#include <string>
#include <vector>

// Why a run point of a batch was not what its configuration asked for, as
// the line that ends a batch of status 1 names it.
enum class EShortfall {
    UnnamedElement,  // it ran an element as oxygen, nothing naming it
    TableMissed,     // it took another model for want of a table
    FilesLost,       // a result file, or its folder, could not be written
    NotRun,          // it did not run to its end: an error, or too little memory
};

// The run points of a batch that fell short, cause by cause, kept as runs
// of consecutive numbers: some bytes a cause where whole stretches share
// it, whatever the number of run points.
class CRunPointShortfalls
{
public:
    // Run points first to last (from 1, in increasing order for a cause).
    void Add(EShortfall cause, int first, int last);
    void Add(EShortfall cause, int run) { Add(cause, run, run); }
    bool Holds(EShortfall cause) const { return !m_ranges[Index(cause)].empty(); }
    bool Empty() const;

    // One line of the causes in the order above, the run points of count
    // named ("run points 1, 2 and 5 to 9 of 9": the first four stretches,
    // three or more "a to b", and how many more): "run points 1 to 4 of 6
    // ran an element as oxygen for want of a Z, symbol or name that names
    // it; run point 6 of 6 took another model than its configuration chose
    // for want of a table". Empty where none fell short.
    std::string Describe(int count) const;

private:
    struct SRange {
        int first;
        int last;
    };
    static constexpr std::size_t Causes = 4;
    static std::size_t Index(EShortfall cause) { return static_cast<std::size_t>(cause); }
    std::string Named(std::size_t cause, int count) const;

    std::array<std::vector<SRange>, Causes> m_ranges;
    std::array<int, Causes> m_counts{};
};
