#pragma once

#include "CShotContext.h"

// Scenes of the messages that ask or refuse: the element dialog refusing Ok
// with its message, and the warnings asked about before a run.
SShotScene ElementRefusing(CShotContext& shot);
SShotScene WarningBeforeRun(CShotContext& shot);
// Twenty queued configurations (by the absolute paths a dialog gives, ten
// names in two folders): sharing their warnings, each said once with the
// twenty files; each with warnings of its own, in a list that scrolls.
SShotScene WarningsSharedByTwentyFiles(CShotContext& shot);
SShotScene WarningsOfTwentyFiles(CShotContext& shot);
