#include "app/ConfigurationWarningList.h"

#include "options/OptionConsistency.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"
#include "run/DocumentedRangeCheck.h"

#include <algorithm>

namespace {

// One warning text and the configurations that give it.
struct SSharedWarning {
    std::string m_text;
    std::vector<std::string> m_sources;
};

// Adds a warning of source to the list: to the sources of the same text
// when it is there, else as a text of its own.
void Add(std::vector<SSharedWarning>& list, const std::string& source, const std::string& warning)
{
    const std::string prefix = source + ": ";
    const bool named = warning.compare(0, prefix.size(), prefix) == 0;
    const std::string text = named ? warning.substr(prefix.size()) : warning;
    auto same = std::find_if(list.begin(), list.end(), [&](const SSharedWarning& w) { return w.m_text == text; });
    if (same == list.end())
        same = list.insert(list.end(), {text, {}});
    if (named && std::find(same->m_sources.begin(), same->m_sources.end(), source) == same->m_sources.end())
        same->m_sources.push_back(source);
}

std::string Line(const SSharedWarning& warning)
{
    std::string sources;
    for (const std::string& source : warning.m_sources)
        sources += (sources.empty() ? "" : ", ") + source;
    return sources.empty() ? warning.m_text : sources + ": " + warning.m_text;
}

}  // namespace

std::vector<std::string> ConfigurationWarningList(const SOption& options)
{
    std::vector<SSharedWarning> list;
    for (int i = 0; i < options.m_count; ++i) {
        CWarningSink warnings;
        CheckConfigurationForRun(options, i, warnings);
        const std::string source = DescribeConfigurationSource(options, i);
        for (const std::string& warning : warnings.Messages())
            Add(list, source, warning);
    }
    std::vector<std::string> lines;
    for (const SSharedWarning& warning : list)
        lines.push_back(Line(warning));
    return lines;
}
