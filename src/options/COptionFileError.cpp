/*
 * Builds the error whose message joins file, section, key and problem, and checks a value against
 * its limits, raising that error with a range text when the value falls outside them.
 */
#include "options/COptionFileError.h"

#include "options/RangeText.h"
#include "platform/CIniFile.h"

COptionFileError::COptionFileError(std::string file, std::string section, std::string key,
                                   const std::string& problem)
    : std::runtime_error(file + ": section [" + section + "], key " + key + ": " + problem),
      m_file(std::move(file)),
      m_section(std::move(section)),
      m_key(std::move(key))
{
}

void COptionFileError::CheckRange(const std::string& file, const std::string& section, const std::string& key,
                                  double value, double minimum, double maximum, const char* giveBelow)
{
    // NaN fails both comparisons, so it always raises; both bounds themselves are accepted.
    if (value >= minimum && value <= maximum)
        return;
    throw COptionFileError(file, section, key,
                           "the value " + CIniFile::FormatFloat(value) + " "
                               + OutsideRange(value, minimum, maximum, "is outside", giveBelow));
}
