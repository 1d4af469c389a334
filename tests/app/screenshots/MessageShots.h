#pragma once

#include "CShotContext.h"

// Scenes of the messages that ask or refuse: the element dialog refusing Ok
// with its message, and the warnings asked about before a run.
SShotScene ElementRefusing(CShotContext& shot);
SShotScene WarningBeforeRun(CShotContext& shot);
