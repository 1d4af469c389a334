// The Graphic menu of the main window (on the active result window) and Help.

#include "app/TFMain.h"

#include "app/export/CGraphicCommands.h"
#include "app/export/GraphicMenuItems.h"
#include "app/help/TFAbout.h"
#include "app/results/CResultWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

CGraphicCommands& TFMain::GraphicCommands()
{
    if (m_graphicCommands == nullptr)
        m_graphicCommands = new CGraphicCommands(this);
    return *m_graphicCommands;
}

// The window the commands act on: the current one of the frame, which stays
// set while the menu has the focus (the active one is null then).
void TFMain::mmGraphicClick()
{
    auto* window = qobject_cast<CResultWindow*>(mdiArea->currentSubWindow());
    if (window == nullptr)
        return;
    const auto items = GraphicMenuItems(window->GetTag());
    if (!items)
        return;
    QAction* const actions[] = {SaveGraphic1, SaveAs1, Print1, PrintSetup1, Close1};
    for (int i = 0; i < 5; ++i)
        actions[i]->setEnabled((*items)[i]);
}

void TFMain::SaveGraphic1Click() { GraphicCommands().SaveGraphic(mdiArea->currentSubWindow()); }

void TFMain::SaveAs1Click() { GraphicCommands().SaveData(mdiArea->currentSubWindow()); }

void TFMain::Print1Click() { GraphicCommands().Print(mdiArea->currentSubWindow()); }

void TFMain::PrintSetup1Click() { GraphicCommands().PrintSetup(); }

void TFMain::Close1Click()
{
    if (QMdiSubWindow* window = mdiArea->currentSubWindow())
        window->close();
}

void TFMain::mmHelpAboutClick()
{
    ShowAbout(this, m_fontName, &m_session.Application().m_applicationDataAndOption.m_applicationFolder);
}
