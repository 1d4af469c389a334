/*
 * Records, for each shortfall cause, the run points it struck, as stretches of run numbers with a
 * running count, and turns them into one clause per cause naming at most four stretches. Add
 * merges a stretch into the last one when it overlaps or adjoins it, so run points reported in
 * rising order build few stretches.
 */
#include "run/CRunPointShortfalls.h"

#include "data/ListedText.h"

#include <algorithm>

namespace {

// What the run points of each cause did, after their numbers.
constexpr std::array<const char*, 4> What = {
    "ran an element as oxygen for want of a Z, symbol or name that names it",
    "took another model than the configuration chose for want of a table",
    "could not write every result file",
    "did not run to the end",
};

// The stretches named; past them, how many run points more.
constexpr std::size_t StretchesNamed = 4;

}  // namespace

void CRunPointShortfalls::Add(EShortfall cause, int first, int last)
{
    if (last < first)
        return;
    std::vector<SRange>& ranges = m_ranges[Index(cause)];
    // A merge needs first to lie inside the last stretch or right after it. For example, with a
    // last stretch of 3 to 5, adding 6 to 8 gives 3 to 8 and adds 3 to the count, while adding 4
    // to 5 adds 0. A stretch starting before the last one's start is appended as a stretch of its
    // own.
    if (!ranges.empty() && first <= ranges.back().last + 1 && first >= ranges.back().first) {
        m_counts[Index(cause)] += std::max(0, last - ranges.back().last);
        ranges.back().last = std::max(ranges.back().last, last);
        return;
    }
    ranges.push_back({first, last});
    m_counts[Index(cause)] += last - first + 1;
}

bool CRunPointShortfalls::Empty() const
{
    return std::all_of(m_ranges.begin(), m_ranges.end(), [](const auto& ranges) { return ranges.empty(); });
}

std::string CRunPointShortfalls::Named(std::size_t cause, int count) const
{
    const std::vector<SRange>& ranges = m_ranges[cause];
    std::vector<std::string> items;
    int named = 0;
    for (std::size_t k = 0; k < ranges.size() && k < StretchesNamed; ++k) {
        const SRange& r = ranges[k];
        // Stretches of three or more run points are written "a to b"; shorter ones name each run,
        // so 7 to 8 gives "7" and "8".
        if (r.last - r.first >= 2)
            items.push_back(std::to_string(r.first) + " to " + std::to_string(r.last));
        else
            for (int run = r.first; run <= r.last; ++run)
                items.push_back(std::to_string(run));
        named += r.last - r.first + 1;
    }
    // Run points beyond the first four stretches are summed as "N more", from the count less those
    // named.
    if (named < m_counts[cause])
        items.push_back(std::to_string(m_counts[cause] - named) + " more");
    return (m_counts[cause] == 1 ? "run point " : "run points ") + ListedText(items) + " of "
           + std::to_string(count);
}

std::string CRunPointShortfalls::Describe(int count) const
{
    std::string text;
    // Causes are taken in index order, joined by "; ", each followed by its What text. The result
    // is empty when no cause has a stretch.
    for (std::size_t cause = 0; cause < Causes; ++cause)
        if (!m_ranges[cause].empty())
            text += (text.empty() ? "" : "; ") + Named(cause, count) + " " + What[cause];
    return text;
}
