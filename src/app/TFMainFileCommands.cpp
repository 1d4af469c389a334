// The file commands of the main window and the result tree's click.

#include "app/TFMain.h"

void TFMain::mmFileOpenClick()
{
}

void TFMain::mmFileSaveClick()
{
}

void TFMain::mmFileSaveAsClick()
{
}

void TFMain::mmFileBatchClick()
{
}

void TFMain::trvwSimulationClick()
{
}
