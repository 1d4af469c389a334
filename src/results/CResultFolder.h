#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

    // A run point's folder is made in two steps, so that the program knows
    // its own folders from any other: a folder of the counted name always
    // holds its option snapshot, and one that a killed run left before it
    // did has a name no other program gives.
    //
    // CreateStaged makes the folder in base under a name of this process's
    // own (StagingName: ".cu_.korvalis-<process id>-<n>.new"), held in made
    // (CNewFolder: locked, and listed for a second signal with the snapshot
    // as its content), and returns base + that name + "/": the caller puts
    // the snapshot in it through made.Folder(). Throws std::runtime_error,
    // naming the folder and why, where it cannot be made (a full disk, a
    // base that may not be written, the process ending).
    //
    // The base is reached, its missing folders made, by WalkToFolder: the
    // links on the way are followed as the system follows them, none of
    // another user in a folder where everyone may create files (sticky),
    // whatever the system's own setting; such a link, or a base that cannot
    // be made, throws at once, naming the first candidate (name + "001")
    // and the reason. The folder is then made, and later named, through the
    // base held open.
    static std::string CreateStaged(const std::string& base, const std::string& name, CNewFolder& made,
                                    CResultFolderCounters* counters = nullptr);

    // PlaceNumbered then renames the folder made, whole now, to name + the
    // first free counter of at least three digits, never over anything that
    // stands there (a name that another process took meanwhile is passed
    // over; the counter goes on past 999 as far as names are taken), and
    // returns base + that name + "/". A name that cannot be given for
    // another reason (a full disk, the process ending) throws
    // std::runtime_error at once, naming it and why: no other name would do.
    //
    // With counters, the counters that one run made: a name the run made a
    // folder of before is not listed again, its search going on after the
    // last counter the run made (CResultFolderCounters), and the base the
    // run's last folder was made in is held open and taken again where its
    // path still leads to it: walked to again where it does not (removed,
    // moved or replaced meanwhile).
    //
    // Where it lists the base (with counters, the first time in the run for
    // the name), what killed runs left goes, from the listing alone: every
    // folder of a staging name that nobody holds, with the snapshot and the
    // temporary files in it, where it holds nothing else; and the temporary
    // files that killed writers left in the folder of the counter before
    // the first free one, where the last run of this name stopped. No other
    // folder is looked into or removed, empty or not.
    static std::string PlaceNumbered(const std::string& base, const std::string& name, CNewFolder& made,
                                     CResultFolderCounters* counters = nullptr);

    // Whether a name in a base folder is one StagingName gives.
    static bool IsStagingName(std::string_view name);

    // The option snapshot that makes a run point's folder whole, before it
    // is given its counted name.
    static constexpr const char* SnapshotFileName = "Option.kvc";

private:
    // The name CreateStaged gives the folder: "." + the name's first
    // StagedNameBytes bytes + ".korvalis-<process id>-<n>.new", so that a
    // message about it tells its configuration.
    static std::string StagingName(const std::string& name, int process, unsigned made);
    // Leaves the staging name within a file name's 255 bytes.
    static constexpr std::size_t StagedNameBytes = 200;
    static constexpr const char* StagingMark = ".korvalis-";
    static constexpr const char* StagingEnd = ".new";
};
