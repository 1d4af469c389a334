#pragma once

#include <string>

// What the run points that a stop passed over (TThreadSimulation::Terminate)
// could not be given: their folders, or some of their files. Nothing of
// them is shown as they go, their failures neither: on a full disk that
// would be a line or two for each, thousands after a stop early in a long
// map. The worker tells them once, as the run ends (Summary): how many got
// no folder, how many lost files in the folder they got, and the first
// failure, which says why (the others share its cause: the same disk, the
// same base folder).
class CPassOverLosses
{
public:
    // A failure of the run point under way, as it would have been shown.
    void Hold(const std::string& message);
    // The run point under way has ended: withoutFolder, it writes result
    // files but got no folder (none made, or its option snapshot not
    // written); filesLost, it lost files in the folder it got.
    void RunPointEnded(bool withoutFolder, bool filesLost);

    // Run points passed over that got no folder.
    int WithoutFolder() const { return m_withoutFolder; }
    // "After the stop, 1998 of the 1998 run points passed over got no
    // folder; the first failure: ...", with "and 3 more lost files" after
    // the folders where some did; empty where none lost anything.
    std::string Summary() const;

private:
    std::string m_first;
    int m_passedOver = 0;
    int m_withoutFolder = 0;
    int m_filesLost = 0;
};
