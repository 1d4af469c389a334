/*
 * Opens each option and result dialog on the session's first configuration, as a local object run
 * modally over the owner. Each opener passes the dialog pointers into element 0 of the option
 * vectors it edits or reads, the application folder, and the wizard flag and status, then blocks
 * in exec until it closes. .at(0) throws std::out_of_range when a vector is empty, so at least one
 * configuration must exist.
 */
#include "app/CFormOptionHandle.h"

#include "dialogs/TFOptionAdvanced.h"
#include "dialogs/TFOptionPhysicsModel.h"
#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFOptionSpecimen.h"
#include "dialogs/TFOptionXRay.h"
#include "dialogs/TFResultDistribution.h"
#include "dialogs/TFResultGeneral.h"
#include "dialogs/TFResultSpecial.h"
#include "dialogs/TFResultTrajectory.h"
#include "run/CSimulationSession.h"

// Each opener shows its dialog modally on the first configuration; the
// dialog is destroyed when its loop ends, whatever closed it.
CFormOptionHandle::CFormOptionHandle(CSimulationSession& session, QWidget* owner)
    : m_session(session), m_owner(owner)
{
}

// A reference into the session's application data, valid as long as the session lives.
const std::string& CFormOptionHandle::ApplicationFolder() const
{
    return m_session.Application().m_applicationDataAndOption.m_applicationFolder;
}

void CFormOptionHandle::ShowOptionSimulation(bool wizard, COptionDialog::Status* status)
{
    SOption& options = m_session.Options();
    // Besides its own record, the simulation dialog gets the first X-ray detector record, after
    // the owner.
    TFOptionSimulation dialog(&options.m_simulation.at(0), ApplicationFolder(), wizard, status, m_owner,
                              &options.m_xrayDetector.at(0));
    // exec runs a local event loop; the dialog is destroyed when the function leaves, after its
    // edits are already in the options.
    dialog.exec();
}

void CFormOptionHandle::ShowOptionSpecimen(bool wizard, COptionDialog::Status* status)
{
    SOption& options = m_session.Options();
    // The specimen dialog also gets the electric field and simulation records of the same
    // configuration.
    TFOptionSpecimen dialog(&options.m_specimen.at(0), &options.m_electricField.at(0), &options.m_simulation.at(0),
                            ApplicationFolder(), wizard, status, m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowOptionXRay(bool wizard, COptionDialog::Status* status)
{
    SOption& options = m_session.Options();
    // The X-ray dialog reads the simulation record as well as its detector record.
    TFOptionXRay dialog(&options.m_xrayDetector.at(0), &options.m_simulation.at(0), ApplicationFolder(), wizard,
                        status, m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowOptionAdvanced(bool wizard, COptionDialog::Status* status)
{
    TFOptionAdvanced dialog(&m_session.Options().m_advanced.at(0), ApplicationFolder(), wizard, status, m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowOptionPhysicsModel(bool wizard, COptionDialog::Status* status)
{
    TFOptionPhysicsModel dialog(&m_session.Options().m_physicsModel.at(0), ApplicationFolder(), wizard, status,
                                m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowResultGeneral(bool wizard, COptionDialog::Status* status)
{
    TFResultGeneral dialog(&m_session.Options().m_resultGeneral.at(0), ApplicationFolder(), wizard, status, m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowResultTrajectory(bool wizard, COptionDialog::Status* status)
{
    TFResultTrajectory dialog(&m_session.Options().m_resultTrajectory.at(0), ApplicationFolder(), wizard, status,
                              m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowResultDistribution(bool wizard, COptionDialog::Status* status)
{
    TFResultDistribution dialog(&m_session.Options().m_resultDistribution.at(0), ApplicationFolder(), wizard, status,
                                m_owner);
    dialog.exec();
}

void CFormOptionHandle::ShowResultSpecial()
{
    // Unlike the others, this dialog takes no wizard flag or status, only its record, the folder
    // and the owner.
    TFResultSpecial dialog(&m_session.Options().m_resultSpecial.at(0), ApplicationFolder(), m_owner);
    dialog.exec();
}
