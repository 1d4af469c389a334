#pragma once

#include "platform/CFileDescriptor.h"

#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>

// The counters of the result folders that one run has made, per base folder
// and name ("/work/Result/" and "cu_20keV_"): the run's next folder of that
// name is searched for after the last one it made, so that a run of many run
// points lists its base folder once per name rather than once per run point
// (a map of 10,000 run points would otherwise read some 50 million names).
// What another process does meanwhile is met as CResultFolder meets it: a
// counter taken since is passed over; one freed below the last is not taken
// again by this run.
class CResultFolderCounters
{
public:
    // The last counter made for base + name; 0 where none was.
    int LastMade(const std::string& base, const std::string& name) const;
    void Made(const std::string& base, const std::string& name, int counter);
    // True the first time the run lists base for name, false after: what
    // killed runs left is looked for once a run, not again where no folder
    // could be made (a full disk).
    bool FirstListing(const std::string& base, const std::string& name);

    // The base folder that the run's last folder was made in, held open,
    // where the path base still leads to that very folder (one look-up of
    // the path, not a walk); -1 otherwise.
    int HeldBase(const std::string& base) const;
    // Holds folder, reached by the walk to base, for the run points after;
    // returns its descriptor.
    int HoldBase(const std::string& base, CFileDescriptor folder);

private:
    std::unordered_map<std::string, int> m_lastMade;
    std::unordered_set<std::string> m_listed;
    std::string m_heldBasePath;
    CFileDescriptor m_heldBase;
    dev_t m_heldDevice = 0;
    ino_t m_heldInode = 0;
};
