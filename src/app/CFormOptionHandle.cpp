#include "app/CFormOptionHandle.h"

#include "run/CSimulationSession.h"

CFormOptionHandle::CFormOptionHandle(CSimulationSession& session, QWidget* owner)
    : m_session(session), m_owner(owner)
{
}

void CFormOptionHandle::ShowOptionSimulation(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowOptionSpecimen(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowOptionXRay(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowOptionAdvanced(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowOptionPhysicsModel(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowResultGeneral(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowResultTrajectory(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowResultDistribution(bool wizard, char* status)
{
}

void CFormOptionHandle::ShowResultSpecial()
{
}
