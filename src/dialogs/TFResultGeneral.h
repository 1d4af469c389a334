#pragma once

#include "dialogs/TOptionRecordDialog.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/SOptionResultGeneral.h"

class QButtonGroup;
class QCheckBox;

// Whether a run writes its result folders and files ("Automatic") or not
// ("Manual"). The display switch has no visible control and passes through.
class TFResultGeneral : public TOptionRecordDialog<COptionResultGeneralHandle, SOptionResultGeneral>
{
    Q_OBJECT

public:
    TFResultGeneral(SOptionResultGeneral* option, std::string applicationFolder, bool wizard, Status* status,
                    QWidget* parent = nullptr);

protected:
    bool ReadControls() override;
    void WriteControls() override;

private:
    QCheckBox* m_display;
    QButtonGroup* m_saveResult;
};
