/*
 * Builds the batch's one line naming the configurations whose read warnings hold
 * EReadLine::TableValues. It keeps at most three names and folds any beyond two into a count.
 */
#include "options/TableValuesTaken.h"

#include "data/ListedText.h"
#include "options/OptionConsistency.h"
#include "options/SOption.h"

#include <vector>

std::string TableValuesTaken(const SOption& options)
{
    // Two files named, or three where the third would be "1 more file".
    constexpr std::size_t Named = 2;
    std::vector<std::string> files;
    std::size_t count = 0;
    // count keeps rising past three so the "more files" number is exact, while push_back stops at
    // three.
    for (int i = 0; i < options.m_count; ++i)
        if (HoldsReadLine(options.m_general.at(static_cast<std::size_t>(i)).m_readWarnings, EReadLine::TableValues)
            && ++count <= Named + 1)
            files.push_back(DescribeConfigurationSource(options, i));
    if (count == 0)
        return {};
    // With 9 such files, three names are kept, cut to two, and "7 more files" is added.
    if (count > Named + 1) {
        files.resize(Named);
        files.push_back(std::to_string(count - Named) + " more files");
    }
    // One file takes the singular verbs "names" and "it leaves".
    return ListedText(files) + (count == 1 ? " names" : " name")
           + " elements by their Z, symbol or English name alone: the run takes the element table's values for the "
             "element keys "
           + (count == 1 ? "it leaves" : "they leave") + " out, and each run point's Option.kvc holds them.";
}
