/*
 * Defines the two-switch key table of section "OptionResultGeneral". Both switches default to 1.
 */
#include "options/COptionResultGeneralHandle.h"

#include "options/COptionTable.h"

#include "platform/CIniFile.h"

// The table is built once as a function-local static and returned by reference on each call.
const COptionTable<SOptionResultGeneral>& COptionResultGeneralHandle::Table()
{
    using F = EOptionForm;
    using R = SOptionResultGeneral;
    // clang-format off
    static const COptionTable<R> table("OptionResultGeneral", {
        OptionField<&R::DisplayGeneral>("DisplayGeneral", F::Switch, 1, 0, 1),
        OptionField<&R::SaveFile>("SaveFile", F::Switch, 1, 0, 1),
    });
    // clang-format on
    return table;
}
