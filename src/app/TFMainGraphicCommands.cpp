// The Graphic menu of the main window (on the active result window) and Help.

#include "app/TFMain.h"

void TFMain::mmGraphicClick()
{
}

void TFMain::SaveGraphic1Click()
{
}

void TFMain::SaveAs1Click()
{
}

void TFMain::Print1Click()
{
}

void TFMain::PrintSetup1Click()
{
}

void TFMain::Close1Click()
{
}

void TFMain::mmHelpAboutClick()
{
}
