#pragma once

#include <string>

// The operating system's name and version, read once when built.
//
// The name is the system's own (uname: "Linux"); the release text
// ("6.1.0-18-amd64") gives the major, minor and build numbers as its first
// three dot-separated numbers, and the rest of the system's version text
// stands where other systems give a service pack. When the system cannot be
// asked, the name is "Unknown" and the other texts are empty.
class COSVersion
{
public:
    COSVersion();
    // For systems described by hand (and tests): the uname fields.
    COSVersion(const std::string& systemName, const std::string& release, const std::string& version);

    std::string GetOSName() const;
    std::string GetMajorVersion() const;
    std::string GetMinorVersion() const;
    std::string GetBuildNumber() const;
    std::string GetServicePack() const;

private:
    void Fill(const std::string& systemName, const std::string& release, const std::string& version);

    std::string m_platformName;
    std::string m_majorVersion;
    std::string m_minorVersion;
    std::string m_buildNumber;
    std::string m_servicePack;
};
