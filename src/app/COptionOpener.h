#pragma once

#include "dialogs/COptionDialog.h"

// What opens the option dialogs: the menu commands and tool buttons open one
// in normal mode, the new-simulation wizard opens the eight pages one after
// another in wizard mode. The window holds the real opener (CFormOptionHandle);
// tests put a fake in its place.
//
// Status (wizard mode only, written when a page's button closes it):
// StatusNext, StatusFinish, StatusStop (Cancel); the close box leaves it as
// it was. In normal mode a dialog never writes it.
class COptionOpener
{
public:
    virtual ~COptionOpener() = default;

    virtual void ShowOptionSimulation(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowOptionSpecimen(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowOptionXRay(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowOptionAdvanced(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowOptionPhysicsModel(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowResultGeneral(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowResultTrajectory(bool wizard, COptionDialog::Status* status) = 0;
    virtual void ShowResultDistribution(bool wizard, COptionDialog::Status* status) = 0;
    // Neither wizard mode nor status: no command a user can reach opens it.
    virtual void ShowResultSpecial() = 0;
};
