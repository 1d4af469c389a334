#pragma once

#include "CShotContext.h"

// Scenes of the option dialogs, each alone and as a wizard page, on the
// first configuration of the main window.
SShotScene DialogSimulation(CShotContext& shot);
SShotScene WizardSimulation(CShotContext& shot);
SShotScene DialogSpecimen(CShotContext& shot);
SShotScene WizardSpecimen(CShotContext& shot);
SShotScene DialogElement(CShotContext& shot);
SShotScene DialogXRay(CShotContext& shot);
SShotScene WizardXRay(CShotContext& shot);
SShotScene DialogAdvanced(CShotContext& shot);
SShotScene WizardAdvanced(CShotContext& shot);
SShotScene DialogPhysicsModel(CShotContext& shot);
SShotScene WizardPhysicsModel(CShotContext& shot);
SShotScene DialogResultGeneral(CShotContext& shot);
SShotScene WizardResultGeneral(CShotContext& shot);
SShotScene DialogResultTrajectory(CShotContext& shot);
SShotScene WizardResultTrajectory(CShotContext& shot);
SShotScene DialogResultDistribution(CShotContext& shot);
SShotScene WizardResultDistribution(CShotContext& shot);
SShotScene DialogResultSpecial(CShotContext& shot);
