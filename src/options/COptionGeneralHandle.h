#pragma once

#include "options/OptionsGeneral.h"

#include <string>

class CIniFile;

// Option handle of the configuration's name. The name is never stored in a
// configuration file: it comes from the file's name (SetFileName), and the
// file operations only open and flush the file.
class COptionGeneralHandle {
public:
    COptionGeneralHandle();

    bool CopyOption(const OptionsGeneral& source, OptionsGeneral& destination) const;
    bool ResetToDefault();
    bool SetOption(const OptionsGeneral& option);
    bool GetOption(OptionsGeneral& option) const;
    bool ReadOptionFile(const std::string& path);
    void ReadOptionFile(const CIniFile& ini);
    bool WriteOptionFile(const std::string& path) const;
    void WriteOptionFile(CIniFile& ini) const;

    // The name is the file name (without folder) up to its last "."; empty
    // when it holds no ".". It is the default name when exactly "default".
    void SetFileName(const std::string& fileName);

private:
    OptionsGeneral m_option;
    OptionsGeneral m_default;
    OptionsGeneral m_minimum;
    OptionsGeneral m_maximum;
};
