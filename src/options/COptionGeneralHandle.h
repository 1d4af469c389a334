#pragma once

#include "options/TOptionHandle.h"
#include "options/OptionsGeneral.h"

#include <string>

class CIniFile;

// Option handle of the configuration's name. The name is never stored in a
// configuration file: it comes from the file's name (SetFileName), and the
// file operations only open and flush the file.
class COptionGeneralHandle : public TOptionHandle<COptionGeneralHandle, OptionsGeneral>
{
public:
    COptionGeneralHandle();

    // No key: the name lives in the file's name.
    static const COptionTable<OptionsGeneral>& Table();

    bool CopyOption(const OptionsGeneral& source, OptionsGeneral& destination) const;

    // The name is the file name (without folder) up to its last "."; empty
    // when it holds no ".". It is the default name when exactly "default".
    void SetFileName(const std::string& fileName);
};
