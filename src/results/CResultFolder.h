#pragma once

#include <string>
#include <vector>

class CNewFolder;
class CResultFolderCounters;

// Names and creates the result folder of one run point:
// base + name + a counter of at least three digits ("001", "999", "1000")
// that skips the folders already present.
//
// The name is the configuration's name followed by "_" or, for the default
// configuration, the element file symbols of the specimen's first region, the
// incident energy and the electron count: "cc_20keV_1ke_", "cu_0500eV_250e_".
class CResultFolder
{
public:
    // "20k" for 20000 eV (thousands, truncated, with "k"), "0500" below 1000 eV.
    static std::string EnergyPart(double incidentEnergy_eV);
    // "250e_", "1ke_" (thousands, truncated), "2Me_" (millions, truncated).
    static std::string ElectronPart(int nbElectron);
    // Symbols joined without separator, "_", energy part, "eV_", electron part.
    static std::string DefaultName(const std::vector<std::string>& fileSymbols, double incidentEnergy_eV,
                                   int nbElectron);
    // The configuration's name made safe for a file name, followed by "_".
    static std::string ConfigurationName(const std::string& configurationName);

    // A name usable as one component of a path: path separators, control
    // characters and the characters no file system takes (: * ? " < > |) become
    // "_", so the name never reaches outside the folder it is put in.
    static std::string SafeFileName(const std::string& name);

    // The base folder, absolute against the current folder and with a trailing "/".
    static std::string BaseFolder(const std::string& resultBaseFolder);

    // Creates base + name + the first free counter (with every missing parent)
    // and returns it with a trailing "/". A candidate that exists is passed
    // over; the counter goes on past 999 as far as folders exist. A candidate
    // that cannot be made for another reason (a full disk, a base that may
    // not be written, the process ending) throws std::runtime_error at once,
    // naming it and why: no other name would do.
    //
    // The base is reached, its missing folders made, by WalkToFolder: the
    // links on the way are followed as the system follows them, none of
    // another user in a folder where everyone may create files (sticky),
    // whatever the system's own setting; such a link, or a base that cannot
    // be made, throws at once, naming the first candidate and the reason.
    // The base is then held open: it is listed, and the candidate made new
    // (a name another process took meanwhile is passed over), through its
    // descriptor.
    //
    // With counters, the counters that one run made: a name the run made a
    // folder of before is not listed again, its search going on after the
    // last counter the run made (CResultFolderCounters), and the base the
    // run's last folder was made in is held open and taken again where its
    // path still leads to it: walked to again where it does not (removed,
    // moved or replaced meanwhile).
    //
    // Where it lists the folder (with counters, the first time in the
    // run), every folder of the name without its option snapshot
    // (SnapshotFileName, one look-up each) is one that a killed run made,
    // or that a run going holds: the temporary files that killed writers
    // left in it are removed, and so is the folder where it is then empty
    // and nobody holds it (CNewFolder), whatever its counter, which is free
    // again. The temporary files are also removed from the folder of the
    // counter before the first free one, where the last run of this name
    // stopped. The folder made is held in made, when given, until the
    // caller has put what makes it whole in it (CNewFolder::Complete):
    // neither another run nor a process ended at once by a second signal
    // leaves it empty meanwhile; without made it is let go at once.
    static std::string CreateNumbered(const std::string& base, const std::string& name,
                                      CResultFolderCounters* counters = nullptr, CNewFolder* made = nullptr);

    // The option snapshot that makes a run point's folder whole: a folder of
    // the name without it is one that a killed run left.
    static constexpr const char* SnapshotFileName = "Option.kvc";
};
