/*
 * A short dialog that stores the Save Result choice and passes the hidden Display check through
 * unchanged.
 */
#include "dialogs/TFResultGeneral.h"

#include "dialogs/CDialogControls.h"

#include <QButtonGroup>
#include <QCheckBox>

TFResultGeneral::TFResultGeneral(SOptionResultGeneral* option, std::string applicationFolder, bool wizard,
                                 Status* status, QWidget* parent)
    : TOptionRecordDialog("Result General Option", option, std::move(applicationFolder), wizard, status, parent)
{
    m_display = CDialogControls::Check(this, "cbDisplay", "Display", {16, 16, 97, 17});
    m_display->setVisible(false);
    m_saveResult = CDialogControls::RadioGroup(this, "rdgrpSaveResult", "Save Result in File", {128, 8, 130, 73},
                                               {"Automatic", "Manual"});
    m_saveResult->button(0)->setChecked(true);
    SetUpFrame({.clientSize = {375, 156}, .panelPosition = {10, 97}, .wizardWidening = 85});
}

bool TFResultGeneral::ReadControls()
{
    m_handle.SetDisplayGeneral(m_display->isChecked());
    // Only the first item, Automatic, stores true. Manual, or any other selection, stores false.
    m_handle.SetSaveFile(CDialogControls::SelectedItem(m_saveResult) == 0);
    return true;
}

void TFResultGeneral::WriteControls()
{
    m_display->setChecked(m_handle.GetDisplayGeneral());
    CDialogControls::SelectItem(m_saveResult, m_handle.GetSaveFile() ? 0 : 1);
}
