#pragma once

// General result switches.
struct SOptionResultGeneral {
    bool DisplayGeneral = false;
    // Each run point writes its result text files and its option snapshot
    // "Option.kvc" into its result folder.
    bool SaveFile = false;
};
