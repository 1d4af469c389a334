#pragma once

#include "options/SOptionResultGeneral.h"
#include "options/TOptionHandle.h"

#include <string>

class CIniFile;

// Option handle of the general result switches, section "OptionResultGeneral".
// Like every option handle it keeps a value copy (the record being edited)
// with the default, minimum and maximum copies; each operation returns false
// on success, and errors of the file layer pass as exceptions.
class COptionResultGeneralHandle : public TOptionHandle<COptionResultGeneralHandle, SOptionResultGeneral>
{
public:
    // The keys of the section, their defaults, limits and units.
    static const COptionTable<SOptionResultGeneral>& Table();

    bool GetDisplayGeneral() const { return m_option.DisplayGeneral; }
    bool GetDefaultDisplayGeneral() const { return m_default.DisplayGeneral; }
    void SetDisplayGeneral(bool value) { m_option.DisplayGeneral = value; }
    bool GetSaveFile() const { return m_option.SaveFile; }
    bool GetDefaultSaveFile() const { return m_default.SaveFile; }
    void SetSaveFile(bool value) { m_option.SaveFile = value; }
};
