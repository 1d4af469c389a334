#pragma once

#include "options/SOptionResultGeneral.h"

#include <string>

class CIniFile;
template <typename Record>
class COptionTable;

// Option handle of the general result switches, section "OptionResultGeneral".
// Like every option handle it keeps a value copy (the record being edited)
// with the default, minimum and maximum copies; each operation returns false
// on success, and errors of the file layer pass as exceptions.
class COptionResultGeneralHandle {
public:
    COptionResultGeneralHandle();

    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionResultGeneral>& Table();

    bool CopyOption(const SOptionResultGeneral& source, SOptionResultGeneral& destination) const;
    bool ResetToDefault();
    bool SetOption(const SOptionResultGeneral& option);
    bool GetOption(SOptionResultGeneral& option) const;
    bool ReadOptionFile(const std::string& path);
    void ReadOptionFile(const CIniFile& ini);
    bool WriteOptionFile(const std::string& path) const;
    void WriteOptionFile(CIniFile& ini) const;

    bool GetDisplayGeneral() const { return m_option.DisplayGeneral; }
    bool GetDefaultDisplayGeneral() const { return m_default.DisplayGeneral; }
    void SetDisplayGeneral(bool value) { m_option.DisplayGeneral = value; }
    bool GetSaveFile() const { return m_option.SaveFile; }
    bool GetDefaultSaveFile() const { return m_default.SaveFile; }
    void SetSaveFile(bool value) { m_option.SaveFile = value; }

private:
    SOptionResultGeneral m_option;
    SOptionResultGeneral m_default;
    SOptionResultGeneral m_minimum;
    SOptionResultGeneral m_maximum;
};
