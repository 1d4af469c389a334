#include "electron/STrajectory.h"

#include "data/MaxPoints.h"

#include <new>

void STrajectory::AllocatePoints()
{
    try {
        m_allocated = false;
        m_region.assign(MaxPoints, 0);
        m_virtualCollision.assign(MaxPoints, 0);
        for (std::vector<double>* array :
             {&m_x, &m_y, &m_z, &m_cosineX, &m_cosineY, &m_cosineZ, &m_theta, &m_phi, &m_freePath, &m_step,
              &m_energy, &m_dEdSTotal, &m_dEdSBethe, &m_dEdSElectric})
            array->assign(MaxPoints, 0.0);
        m_allocated = true;
    } catch (const std::bad_alloc&) {
        ReleasePoints();
        throw;
    }
}

void STrajectory::ReleasePoints()
{
    m_region = {};
    m_virtualCollision = {};
    for (std::vector<double>* array : {&m_x, &m_y, &m_z, &m_cosineX, &m_cosineY, &m_cosineZ, &m_theta, &m_phi,
                                       &m_freePath, &m_step, &m_energy, &m_dEdSTotal, &m_dEdSBethe, &m_dEdSElectric})
        *array = {};
    m_allocated = false;
}
