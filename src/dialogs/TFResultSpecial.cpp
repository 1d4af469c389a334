#include "dialogs/TFResultSpecial.h"

#include <QFrame>

TFResultSpecial::TFResultSpecial(SOptionResultSpecial* option, std::string applicationFolder, QWidget* parent)
    : TOptionRecordDialog("Result Special Option", option, std::move(applicationFolder), false, nullptr, parent)
{
    SetUpFrame({.clientSize = {419, 157}, .panelPosition = {18, 57}});
    m_panel->setObjectName("pnlbttnOption");
    // A sizeable window.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(419, 157);
}
