/*
 * Supplies an empty key table for the special-results handle.
 */
#include "options/COptionResultSpecialHandle.h"

const COptionTable<SOptionResultSpecial>& COptionResultSpecialHandle::Table()
{
    static const COptionTable<SOptionResultSpecial> table("", {});
    return table;
}
