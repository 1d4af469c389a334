#pragma once

#include "options/OptionsGeneral.h"
#include "options/SApplicationDataAndOption.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionResultDistribution.h"
#include "options/SOptionResultGeneral.h"
#include "options/SOptionResultSpecial.h"
#include "options/SOptionResultTrajectory.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "options/SOptionXRayDetector.h"

#include <cstdint>
#include <vector>

// The options of every queued configuration: entry i of each list belongs
// to configuration i, and every list holds m_count entries.
struct SOption {
    std::int32_t m_count = 0;
    std::vector<OptionsGeneral> m_general;
    std::vector<SOptionSimulation> m_simulation;
    std::vector<SOptionSpecimen> m_specimen;
    std::vector<SOptionXRayDetector> m_xrayDetector;
    std::vector<SOptionAdvanced> m_advanced;
    std::vector<SOptionPhysicsModel> m_physicsModel;
    std::vector<SOptionResultDistribution> m_resultDistribution;
    std::vector<SOptionResultGeneral> m_resultGeneral;
    std::vector<SOptionResultSpecial> m_resultSpecial;
    std::vector<SOptionResultTrajectory> m_resultTrajectory;
    std::vector<SOptionElectricField> m_electricField;
    std::vector<SApplicationDataAndOption> m_applicationData;
};
