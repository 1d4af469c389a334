#include "data/ShortNumber.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct SCase {
    double value;
    const char* text;
};

void ExpectTheForms()
{
    for (const SCase& c :
         {SCase{0.5, "0.5"}, SCase{-50.0, "-50"}, SCase{-2e10, "-2e+10"}, SCase{1.0 / 81000.0, "1.23457e-05"},
          SCase{123456.7, "123457"}, SCase{1234567.0, "1.23457e+06"}, SCase{0.0, "0"}})
        EXPECT_EQ(ShortNumber(c.value), c.text) << c.value;
}

// A German locale made from the system's locale sources (the locales
// package) into folder, and taken for numbers: true when it writes 0,5.
bool TakeCommaLocale(const std::string& folder)
{
    const std::string make = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", folder.c_str(), 1);
    const bool taken = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return taken && std::string(text) == "0,5";
}

}  // namespace

// Six significant digits in the form of "%.6g", with a '.' also where the
// program runs in a locale that writes a decimal comma (the window's
// application object takes the user's locale).
TEST(ShortNumber, SixDigitsWithADotWhateverTheLocale)
{
    ExpectTheForms();
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    TemporaryFolder folder("korvalis_locale");
    ASSERT_TRUE(TakeCommaLocale(folder.Path().string())) << "scripts/install.sh installs the locales package";
    ExpectTheForms();
    std::setlocale(LC_NUMERIC, previous.c_str());
}
