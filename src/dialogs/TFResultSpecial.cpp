/*
 * Builds an option dialog with only its frame and panel: resizable, never in wizard mode, and with
 * no status.
 */
#include "dialogs/TFResultSpecial.h"

#include <QFrame>

TFResultSpecial::TFResultSpecial(SOptionResultSpecial* option, std::string applicationFolder, QWidget* parent)
    : TOptionRecordDialog("Result Special Option", option, std::move(applicationFolder), false, nullptr, parent)
{
    // 419 x 157 with its title bar.
    SetUpFrame({.clientSize = {419, 130}, .panelPosition = {18, 57}, .sizeable = true});
    m_panel->setObjectName("pnlbttnOption");
}
