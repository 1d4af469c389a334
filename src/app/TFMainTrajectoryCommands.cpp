// The trajectory commands of the main window, on the active trajectory window.

#include "app/TFMain.h"

#include "app/results/TFMDITrajectory.h"
#include "app/results/TFTrajectoryManualScale.h"
#include "forms/CWaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>

namespace {

// The current result window when it is a trajectory window, else nullptr.
TFMDITrajectory* CurrentTrajectoryWindow(QMdiArea& area)
{
    auto* window = qobject_cast<CResultWindow*>(area.currentSubWindow());
    if (window == nullptr || window->GetTag() != CResultWindow::TagTrajectory)
        return nullptr;
    return qobject_cast<TFMDITrajectory*>(window);
}

}  // namespace

void TFMain::spdbttnTrajectoryAutoScaleClick()
{
    const CWaitCursor waitCursor;
    if (TFMDITrajectory* window = CurrentTrajectoryWindow(*mdiArea))
        window->AutoScale();
}

// The manual scale dialog on copies of the window's dimensions and lock; the
// window takes them back whatever the dialog's answer.
void TFMain::spdbttnTrajectoryScaleClick()
{
    const CWaitCursor waitCursor;
    TFMDITrajectory* window = CurrentTrajectoryWindow(*mdiArea);
    if (window == nullptr)
        return;
    double horizontal_nm = window->Horizontal_nm();
    double vertical_nm = window->Vertical_nm();
    bool keepAspectRatio = window->KeepAspectRatio();
    {
        TFTrajectoryManualScale dialog(this, &horizontal_nm, &vertical_nm, &keepAspectRatio);
        dialog.exec();
    }
    window->SetScale(horizontal_nm, vertical_nm, keepAspectRatio);
}

void TFMain::XZPlane1Click()
{
    XZPlane1->setChecked(true);
    cmbbxTrajectoryPlane->setCurrentIndex(0);
    cmbbxTrajectoryPlaneChange();
}

void TFMain::YZPlane1Click()
{
    YZPlane1->setChecked(true);
    cmbbxTrajectoryPlane->setCurrentIndex(1);
    cmbbxTrajectoryPlaneChange();
}

void TFMain::XYPlane1Click()
{
    XYPlane1->setChecked(true);
    cmbbxTrajectoryPlane->setCurrentIndex(2);
    cmbbxTrajectoryPlaneChange();
}

// Also runs when the user picks the plane already chosen, which redraws.
void TFMain::cmbbxTrajectoryPlaneChange()
{
    const CWaitCursor waitCursor;
    TFMDITrajectory* window = CurrentTrajectoryWindow(*mdiArea);
    if (window == nullptr)
        return;
    const int index = cmbbxTrajectoryPlane->currentIndex();
    (index == 1 ? YZPlane1 : index == 2 ? XYPlane1 : XZPlane1)->setChecked(true);
    window->SetPlane(static_cast<std::uint8_t>(index));
    window->UpdateDisplay();
}
