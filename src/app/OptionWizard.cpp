/*
 * Runs the option pages in a fixed order through a table of member-function pointers, with every
 * page sharing one status that each page may change.
 */
#include "app/OptionWizard.h"

#include "app/COptionOpener.h"

bool RunOptionWizard(COptionOpener& opener)
{
    using Page = void (COptionOpener::*)(bool, COptionDialog::Status*);
    // clang-format off
    static constexpr Page pages[] = {
        &COptionOpener::ShowOptionSimulation,   &COptionOpener::ShowOptionSpecimen,
        &COptionOpener::ShowOptionXRay,         &COptionOpener::ShowOptionAdvanced,
        &COptionOpener::ShowOptionPhysicsModel, &COptionOpener::ShowResultGeneral,
        &COptionOpener::ShowResultTrajectory,   &COptionOpener::ShowResultDistribution,
    };
    // clang-format on
    COptionDialog::Status status = COptionDialog::StatusNext;
    for (Page page : pages) {
        // Checked before each page: Finish or Stop skips all later pages, while StatusNext left
        // after the last page makes the wizard return false.
        if (status != COptionDialog::StatusNext)
            break;
        (opener.*page)(true, &status);
    }
    return status == COptionDialog::StatusFinish;
}
