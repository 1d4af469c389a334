#pragma once

#include "app/COptionOpener.h"

#include <string>

class CSimulationSession;
class QWidget;

// Opens the option dialogs on the first configuration of the session, each
// modally over the owner; returns when the dialog has closed and been
// destroyed. What the user accepted is then in the options, and in wizard
// mode the outcome is in the status.
//
// The options must hold at least one configuration and no run may be going:
// the window disables these commands while one is.
class CFormOptionHandle : public COptionOpener
{
public:
    CFormOptionHandle(CSimulationSession& session, QWidget* owner);

    void ShowOptionSimulation(bool wizard, COptionDialog::Status* status) override;
    void ShowOptionSpecimen(bool wizard, COptionDialog::Status* status) override;
    void ShowOptionXRay(bool wizard, COptionDialog::Status* status) override;
    void ShowOptionAdvanced(bool wizard, COptionDialog::Status* status) override;
    void ShowOptionPhysicsModel(bool wizard, COptionDialog::Status* status) override;
    void ShowResultGeneral(bool wizard, COptionDialog::Status* status) override;
    void ShowResultTrajectory(bool wizard, COptionDialog::Status* status) override;
    void ShowResultDistribution(bool wizard, COptionDialog::Status* status) override;
    void ShowResultSpecial() override;

private:
    const std::string& ApplicationFolder() const;

    CSimulationSession& m_session;
    QWidget* m_owner;
};
