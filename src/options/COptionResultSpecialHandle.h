#pragma once

#include "options/SOptionResultSpecial.h"

#include <string>

class CIniFile;

// Option handle of the special results: the record holds no option, so the
// handle copies nothing and its file operations read and write no key.
class COptionResultSpecialHandle {
public:
    bool CopyOption(const SOptionResultSpecial& source, SOptionResultSpecial& destination) const;
    bool ResetToDefault();
    bool SetOption(const SOptionResultSpecial& option);
    bool GetOption(SOptionResultSpecial& option) const;
    bool ReadOptionFile(const std::string& path);
    void ReadOptionFile(const CIniFile& ini);
    bool WriteOptionFile(const std::string& path) const;
    void WriteOptionFile(CIniFile& ini) const;

private:
    SOptionResultSpecial m_option;
    SOptionResultSpecial m_default;
    SOptionResultSpecial m_minimum;
    SOptionResultSpecial m_maximum;
};
