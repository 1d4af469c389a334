#pragma once

#include "results/CResultFolderCounters.h"
#include "xray/CMacTables.h"

// What the run points of one run share, on the worker's thread: the result
// folders they made (CResultFolderCounters), and the mass absorption tables
// read for their X-ray records (CMacTables).
struct SRunPointsShared {
    CResultFolderCounters m_folders;
    CMacTables m_macTables;
};
