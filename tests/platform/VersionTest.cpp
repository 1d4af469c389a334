/*
 * Checks that COSVersion splits a system's name and release text into an OS name and up to three
 * release numbers, and that CProgramVersion derives its file and product versions from the build's
 * version macro and answers its other fields by key.
 */
#include "platform/COSVersion.h"
#include "platform/CProgramVersion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(COSVersion, NameAndNumbersFromTheSystemTexts)
{
    struct Case {
        const char* name;
        const char* release;
        const char* osName;
        const char* major;
        const char* minor;
        const char* build;
    };
    const Case cases[] = {
        {"Linux", "6.1.0-18-amd64", "Linux", "6", "1", "0"},
        {"Linux", "5.15.90.1-microsoft-standard", "Linux", "5", "15", "90"},
        {"Darwin", "23.4", "Darwin", "23", "4", ""},
        {"", "", "Unknown", "", "", ""},
        {"Plan9", "x", "Plan9", "", "", ""},
    };
    for (const auto& c : cases) {
        // The third argument comes back unchanged as the service pack.
        const COSVersion v(c.name, c.release, "#1 SMP");
        EXPECT_EQ(v.GetOSName(), c.osName) << c.release;
        EXPECT_EQ(v.GetMajorVersion(), c.major) << c.release;
        EXPECT_EQ(v.GetMinorVersion(), c.minor) << c.release;
        EXPECT_EQ(v.GetBuildNumber(), c.build) << c.release;
        EXPECT_EQ(v.GetServicePack(), "#1 SMP");
    }
    // The running system answers.
    const COSVersion running;
    EXPECT_FALSE(running.GetOSName().empty());
    EXPECT_NE(running.GetOSName(), "Unknown");
    EXPECT_FALSE(running.GetMajorVersion().empty());
}

TEST(CProgramVersion, VersionFromTheBuild)
{
    // The build's three numbers become four for the file and two for the product.
    const CProgramVersion v;
    const std::string build = KORVALIS_VERSION;
    ASSERT_EQ(std::count(build.begin(), build.end(), '.'), 2) << build;
    EXPECT_EQ(v.GetFileVersion(), build + ".0");
    EXPECT_EQ(v.GetValue("ProductVersion"), build.substr(0, build.rfind('.')));
    EXPECT_EQ(v.GetProductName(), "Korvalis");
    EXPECT_EQ(v.GetFileDescription(), "Simulation of the x-ray spectrum");
    EXPECT_EQ(v.GetValue("FileVersion"), v.GetFileVersion());
    EXPECT_EQ(v.GetValue("Comments"), v.GetComments());
    EXPECT_NE(v.GetComments().find("phi-rho-z"), std::string::npos);
    EXPECT_FALSE(v.GetLegalCopyright().empty());
    EXPECT_FALSE(v.GetAuthors().empty());
    EXPECT_EQ(v.GetValue("LegalTradeMarks"), "");
    EXPECT_EQ(v.GetValue("NoSuchKey"), "");
}

}  // namespace
