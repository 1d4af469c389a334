#include "app/OptionWizard.h"

#include "app/COptionOpener.h"

bool RunOptionWizard(COptionOpener& opener)
{
    using Page = void (COptionOpener::*)(bool, char*);
    static constexpr Page pages[] = {
        &COptionOpener::ShowOptionSimulation,   &COptionOpener::ShowOptionSpecimen,
        &COptionOpener::ShowOptionXRay,         &COptionOpener::ShowOptionAdvanced,
        &COptionOpener::ShowOptionPhysicsModel, &COptionOpener::ShowResultGeneral,
        &COptionOpener::ShowResultTrajectory,   &COptionOpener::ShowResultDistribution,
    };
    char status = 1;
    for (Page page : pages) {
        if (status != 1)
            break;
        (opener.*page)(true, &status);
    }
    return status == 2;
}
