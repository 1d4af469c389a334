#include "platform/COSVersion.h"

#include <cctype>
#include <sys/utsname.h>

namespace {

// The leading decimal digits of text from position pos, which moves past them
// and past one following '.' or '-'.
std::string NextNumber(const std::string& text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        ++pos;
    std::string number = text.substr(start, pos - start);
    if (!number.empty() && pos < text.size() && (text[pos] == '.' || text[pos] == '-'))
        ++pos;
    return number;
}

}  // namespace

COSVersion::COSVersion()
{
    utsname name{};
    if (uname(&name) == 0)
        Fill(name.sysname, name.release, name.version);
    else
        Fill("", "", "");
}

COSVersion::COSVersion(const std::string& systemName, const std::string& release, const std::string& version)
{
    Fill(systemName, release, version);
}

void COSVersion::Fill(const std::string& systemName, const std::string& release, const std::string& version)
{
    m_platformName = systemName.empty() ? "Unknown" : systemName;
    std::size_t pos = 0;
    m_majorVersion = NextNumber(release, pos);
    m_minorVersion = m_majorVersion.empty() ? "" : NextNumber(release, pos);
    m_buildNumber = m_minorVersion.empty() ? "" : NextNumber(release, pos);
    m_servicePack = version;
}

std::string COSVersion::GetOSName() const { return m_platformName; }
std::string COSVersion::GetMajorVersion() const { return m_majorVersion; }
std::string COSVersion::GetMinorVersion() const { return m_minorVersion; }
std::string COSVersion::GetBuildNumber() const { return m_buildNumber; }
std::string COSVersion::GetServicePack() const { return m_servicePack; }
