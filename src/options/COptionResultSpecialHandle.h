#pragma once

#include "options/SOptionResultSpecial.h"
#include "options/TOptionHandle.h"

// Option handle of the special results: the record holds no option, so the
// handle copies nothing and its file operations read and write no key.
class COptionResultSpecialHandle : public TOptionHandle<COptionResultSpecialHandle, SOptionResultSpecial>
{
public:
    static const COptionTable<SOptionResultSpecial>& Table();
};
