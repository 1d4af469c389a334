#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionResultSpecialHandle.h"
#include "options/SOptionResultSpecial.h"

// The special results hold no option: the dialog shows only Ok, Cancel, Save
// Default and Load Default, has no wizard mode and no status byte, and
// changes neither the record nor the defaults file. No command offers it.
class TFResultSpecial : public TOptionRecordDialog<COptionResultSpecialHandle, SOptionResultSpecial>
{
    Q_OBJECT

public:
    TFResultSpecial(SOptionResultSpecial* option, std::string applicationFolder, QWidget* parent = nullptr);

protected:
    bool ReadControls() override { return true; }
    void WriteControls() override {}
};
