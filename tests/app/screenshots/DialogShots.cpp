/*
 * Builds the scenes of the option and result dialogs on the first configuration of the main
 * window's session. A scene may first set that configuration to values worth showing. It then
 * opens the dialog through Show, which returns a clean-up that deletes the dialog and puts back
 * what the scene changed. Each public function picks either the plain dialog or the wizard page of
 * the same form. Every dialog gets pointers into the live options, so what it writes lands in the
 * session.
 */
#include "DialogShots.h"

#include "SpecimenFixtures.h"
#include "app/TFMain.h"
#include "dialogs/TFOptionAdvanced.h"
#include "dialogs/TFOptionElement.h"
#include "dialogs/TFOptionPhysicsModel.h"
#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFOptionSpecimen.h"
#include "dialogs/TFOptionXRay.h"
#include "dialogs/TFResultDistribution.h"
#include "dialogs/TFResultGeneral.h"
#include "dialogs/TFResultSpecial.h"
#include "dialogs/TFResultTrajectory.h"

#include <memory>

namespace {

// The status byte the wizard pages write to; nobody reads it here.
COptionDialog::Status g_status = COptionDialog::StatusNext;

// The session's live options; each scene works on index 0.
SOption& Options(CShotContext& shot) { return shot.Main().Session().Options(); }

const std::string& Folder(CShotContext& shot)
{
    return shot.Main().Session().Application().m_applicationDataAndOption.m_applicationFolder;
}

// Shows the dialog without exec, so the scene goes on at once. The clean-up deletes the dialog
// first and then runs restore, where one is given.
SShotScene Show(QDialog* dialog, std::function<void()> restore = {})
{
    dialog->show();
    // Give the window manager time to frame the new window.
    CShotContext::Settle(150);
    return {dialog, [dialog, restore] {
                delete dialog;
                if (restore)
                    restore();
            }};
}

// The dialog on a scan down X from 0 to -0.3 nm by -0.1 nm, with the
// take-off angle a simulation file keeps (0.610865 rad, shown as 35).
SShotScene Simulation(CShotContext& shot, bool wizard)
{
    SOptionSimulation& s = Options(shot).m_simulation[0];
    // A copy of all the simulation options; the clean-up writes it back, so the next scene finds
    // the configuration as it was.
    const SOptionSimulation before = s;
    // The wizard page shows the configuration as it stands.
    if (!wizard) {
        s.MultiPosXInit = true;
        s.EndPosXInit = -0.3;
        s.StepPosXInit = -0.1;
        // Four positions: 0, -0.1, -0.2 and -0.3 nm.
        s.NbStepPosXInit = 4;
        s.TOA = 0.610865;
    }
    return Show(new TFOptionSimulation(&s, Folder(shot), wizard, &g_status, &shot.Main()),
                [&s, before] { s = before; });
}

// Three layers: carbon over iron-nickel over silicon.
SShotScene Specimen(CShotContext& shot, bool wizard)
{
    SOption& o = Options(shot);
    const SOptionSpecimen before = o.m_specimen[0];
    // Each inner list is one layer; the second number of MakeElement is the weight fraction, as
    // 0.5 and 0.5 for iron and nickel.
    o.m_specimen[0] = MakeSpecimen(
        1, {{MakeElement(6, 1.0)}, {MakeElement(26, 0.5), MakeElement(28, 0.5)}, {MakeElement(14, 1.0)}});
    return Show(new TFOptionSpecimen(&o.m_specimen[0], &o.m_electricField[0], &o.m_simulation[0], Folder(shot),
                                     wizard, &g_status, &shot.Main()),
                [&o, before] { o.m_specimen[0] = before; });
}

// The dialog on a series of energies from 5 to 30 keV: the channel counts
// of its lowest and highest energy.
SShotScene XRay(CShotContext& shot, bool wizard)
{
    SOption& o = Options(shot);
    SOptionSimulation& s = o.m_simulation[0];
    // Only the simulation options are saved and written back; the X-ray detector options passed to
    // the dialog are not restored.
    const SOptionSimulation before = s;
    if (!wizard) {
        s.MultiEnergy = true;
        s.StartEnergy = s.IncidentEnergy = 5000;
        s.EndEnergy = 30000;
        s.StepEnergy = 5000;
        // Six energies, (30000 - 5000) / 5000 + 1: 5, 10, 15, 20, 25 and 30 keV.
        s.NbStepEnergy = 6;
    }
    return Show(new TFOptionXRay(&o.m_xrayDetector[0], &s, Folder(shot), wizard, &g_status, &shot.Main()),
                [&s, before] { s = before; });
}

}  // namespace

SShotScene DialogSimulation(CShotContext& shot) { return Simulation(shot, false); }
SShotScene WizardSimulation(CShotContext& shot) { return Simulation(shot, true); }
SShotScene DialogSpecimen(CShotContext& shot) { return Specimen(shot, false); }
SShotScene WizardSpecimen(CShotContext& shot) { return Specimen(shot, true); }

// Iron and nickel, half each by weight.
SShotScene DialogElement(CShotContext& shot)
{
    // The specimen is held by a shared pointer that the clean-up captures. It stays alive while
    // the dialog, which gets a reference to it, is shown, and it goes when the clean-up is
    // destroyed.
    auto specimen = std::make_shared<COptionSpecimenHandle>();
    specimen->ResetToDefault();
    SetRegionElements(*specimen, 0, {MakeElement(26, 0.5), MakeElement(28, 0.5)});
    auto* dialog = new TFOptionElement(*specimen, 0, 2, false, &shot.Main());
    return Show(dialog, [specimen] {});
}

SShotScene DialogXRay(CShotContext& shot) { return XRay(shot, false); }
SShotScene WizardXRay(CShotContext& shot) { return XRay(shot, true); }

SShotScene DialogAdvanced(CShotContext& shot)
{
    // These scenes change no values: the dialog shows the configuration as it stands, and the
    // clean-up only deletes it.
    return Show(new TFOptionAdvanced(&Options(shot).m_advanced[0], Folder(shot), false, &g_status, &shot.Main()));
}

SShotScene WizardAdvanced(CShotContext& shot)
{
    return Show(new TFOptionAdvanced(&Options(shot).m_advanced[0], Folder(shot), true, &g_status, &shot.Main()));
}

SShotScene DialogPhysicsModel(CShotContext& shot)
{
    return Show(
        new TFOptionPhysicsModel(&Options(shot).m_physicsModel[0], Folder(shot), false, &g_status, &shot.Main()));
}

SShotScene WizardPhysicsModel(CShotContext& shot)
{
    return Show(
        new TFOptionPhysicsModel(&Options(shot).m_physicsModel[0], Folder(shot), true, &g_status, &shot.Main()));
}

SShotScene DialogResultGeneral(CShotContext& shot)
{
    return Show(
        new TFResultGeneral(&Options(shot).m_resultGeneral[0], Folder(shot), false, &g_status, &shot.Main()));
}

SShotScene WizardResultGeneral(CShotContext& shot)
{
    return Show(new TFResultGeneral(&Options(shot).m_resultGeneral[0], Folder(shot), true, &g_status, &shot.Main()));
}

SShotScene DialogResultTrajectory(CShotContext& shot)
{
    return Show(
        new TFResultTrajectory(&Options(shot).m_resultTrajectory[0], Folder(shot), false, &g_status, &shot.Main()));
}

SShotScene WizardResultTrajectory(CShotContext& shot)
{
    return Show(
        new TFResultTrajectory(&Options(shot).m_resultTrajectory[0], Folder(shot), true, &g_status, &shot.Main()));
}

SShotScene DialogResultDistribution(CShotContext& shot)
{
    return Show(new TFResultDistribution(&Options(shot).m_resultDistribution[0], Folder(shot), false, &g_status,
                                         &shot.Main()));
}

SShotScene WizardResultDistribution(CShotContext& shot)
{
    return Show(new TFResultDistribution(&Options(shot).m_resultDistribution[0], Folder(shot), true, &g_status,
                                         &shot.Main()));
}

SShotScene DialogResultSpecial(CShotContext& shot)
{
    // The special results dialog takes no wizard flag and no status.
    return Show(new TFResultSpecial(&Options(shot).m_resultSpecial[0], Folder(shot), &shot.Main()));
}
