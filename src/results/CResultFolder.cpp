#include "results/CResultFolder.h"

#include "results/CResultFolderCounters.h"

#include "platform/CNewFolder.h"
#include "platform/CTemporaryFile.h"
#include "platform/FolderNames.h"
#include "platform/WalkPath.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <string_view>
#include <vector>

namespace {

// At least three digits: "001", "999", "1000".
std::string Counter(int j)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", j);
    return text;
}

std::string TruncatedInteger(double value)
{
    const double t = std::trunc(value);
    if (!(std::fabs(t) < 9.0e18))
        return "0";
    return std::to_string(static_cast<long long>(t));
}

// The base folder held open, made with every missing parent through the
// walk that follows links as the system does, under its rule for another
// user's link. Throws, naming the first candidate and why, when it cannot be
// reached or made.
CFileDescriptor OpenBase(const std::string& base, const std::string& firstCandidate)
{
    SWalkedPath walked;
    std::string reason;
    if (!WalkToFolder(base, EMissingFolders::Make, walked, reason))
        throw std::runtime_error("Can not create a result folder: " + base + firstCandidate + " (" + reason + ").");
    return std::move(walked.folder);
}

// The counters of the candidates of name that the folder holds, whatever
// they are (none when it cannot be read), in ascending order, read once: a
// scan of many run points would otherwise look up every counter taken so far
// for each new folder.
std::vector<int> CountersIn(int folder, const std::string& name)
{
    std::vector<int> counters;
    for (const std::string& entry : FolderNames(folder)) {
        if (entry.size() < name.size() + 3 || entry.compare(0, name.size(), name) != 0)
            continue;
        // Counter's form: three digits, or more without a leading zero.
        const std::string_view digits = std::string_view(entry).substr(name.size());
        if (digits.size() > 3 && digits.front() == '0')
            continue;
        int j = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), j);
        if (error == std::errc() && end == digits.data() + digits.size() && j >= 1)
            counters.push_back(j);
    }
    std::sort(counters.begin(), counters.end());
    return counters;
}

// The folder before is that of the last run of this name, the one a killed
// run stopped in: what its writers left goes. A link of that name is not
// entered.
void RemoveLeftoversOf(int base, const std::string& previous)
{
    const CFileDescriptor folder(::openat(base, previous.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.IsOpen())
        CTemporaryFile::RemoveLeftovers(folder.Get());
}

// The counter before the first free one: that of the folder where the last
// run of this name stopped; 0 where 1 is free.
int CounterBeforeFirstFree(const std::vector<int>& present)
{
    int free = 1;
    for (const int j : present) {
        if (j > free)
            break;
        free = j + 1;
    }
    return free - 1;
}

// Whether the folder of that name holds its option snapshot, as every run
// point's folder does from its first file on: one look-up settles it.
bool HoldsOptionSnapshot(int base, const std::string& folder)
{
    struct stat status = {};
    const std::string snapshot = folder + "/" + CResultFolder::SnapshotFileName;
    return ::fstatat(base, snapshot.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// A folder of this name without its option snapshot, wherever its counter,
// is one that a killed run made and left (or one that a run going holds
// until its snapshot is in it): once the temporary files that killed writers
// left in it are gone, it goes where it is empty and nobody holds it
// (CNewFolder), and its counter is free again. The folder before the first
// free counter, where the last run of this name stopped, is cleaned of what
// its writers left too.
void RemoveFoldersLeftEmpty(int base, const std::string& name, std::vector<int>& present)
{
    const int previous = CounterBeforeFirstFree(present);
    std::erase_if(present, [base, &name, previous](int j) {
        const std::string folder = name + Counter(j);
        const bool whole = HoldsOptionSnapshot(base, folder);
        if (!whole || j == previous)
            RemoveLeftoversOf(base, folder);
        return !whole && CNewFolder::RemoveIfLeftEmpty(base, folder);
    });
}

// The base held open: the one the run's counters hold where its path still
// leads there, otherwise reached by the walk (and then held by the
// counters, or by own without them).
int ReachBase(const std::string& base, const std::string& firstCandidate, CResultFolderCounters* counters,
              CFileDescriptor& own)
{
    if (counters == nullptr) {
        own = OpenBase(base, firstCandidate);
        return own.Get();
    }
    if (const int held = counters->HeldBase(base); held >= 0)
        return held;
    return counters->HoldBase(base, OpenBase(base, firstCandidate));
}

}  // namespace

std::string CResultFolder::EnergyPart(double incidentEnergy_eV)
{
    if (incidentEnergy_eV >= 1000.0)
        return TruncatedInteger(incidentEnergy_eV * 0.001) + "k";
    std::string part = "0";
    part += TruncatedInteger(incidentEnergy_eV);
    return part;
}

std::string CResultFolder::ElectronPart(int nbElectron)
{
    if (nbElectron >= 1000000)
        return std::to_string(nbElectron / 1000000) + "Me_";
    if (nbElectron >= 1000)
        return std::to_string(nbElectron / 1000) + "ke_";
    return std::to_string(nbElectron) + "e_";
}

std::string CResultFolder::DefaultName(const std::vector<std::string>& fileSymbols, double incidentEnergy_eV,
                                       int nbElectron)
{
    std::string name;
    for (const std::string& symbol : fileSymbols)
        name += SafeFileName(symbol);
    return name + "_" + EnergyPart(incidentEnergy_eV) + "eV_" + ElectronPart(nbElectron);
}

std::string CResultFolder::ConfigurationName(const std::string& configurationName)
{
    return SafeFileName(configurationName) + "_";
}

std::string CResultFolder::SafeFileName(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': c = '_'; break;
        default:
            if (u < 0x20 || u == 0x7f)
                c = '_';
            break;
        }
    }
    return safe;
}

std::string CResultFolder::BaseFolder(const std::string& resultBaseFolder)
{
    std::string base = resultBaseFolder;
    std::error_code error;
    // An empty base is the current folder, as any relative one is taken
    // against it (not the root of the file system).
    const std::filesystem::path absolute =
        base.empty() ? std::filesystem::current_path(error) : std::filesystem::absolute(base, error);
    if (!error)
        base = absolute.string();
    if (base.empty() || base.back() != '/')
        base += '/';
    return base;
}

std::string CResultFolder::CreateNumbered(const std::string& base, const std::string& name,
                                          CResultFolderCounters* counters, CNewFolder* made)
{
    CFileDescriptor walked;
    const int folder = ReachBase(base, name + Counter(1), counters, walked);
    // After the last folder of this name that the run made, every counter
    // counts as taken; the folder is listed only for a name it has not made.
    const int last = counters != nullptr ? counters->LastMade(base, name) : 0;
    std::vector<int> present = last == 0 ? CountersIn(folder, name) : std::vector<int>();
    if (last == 0 && (counters == nullptr || counters->FirstListing(base, name)))
        RemoveFoldersLeftEmpty(folder, name, present);
    CNewFolder own;
    CNewFolder& held = made != nullptr ? *made : own;
    const auto isPresent = [&present, last](int j) {
        return j <= last || std::binary_search(present.begin(), present.end(), j);
    };
    // Unlisted, a folder present before is met as taken.
    int taken = 0;
    for (int j = last + 1;; ++j) {
        if (isPresent(j))
            continue;
        const std::string counted = name + Counter(j);
        // Made new in the folder held open, or not at all: a name that
        // another process took meanwhile (EEXIST) is passed over.
        const int error = held.Make(folder, counted, 0777);
        if (error == EEXIST) {
            taken = j;
            continue;
        }
        // Any other failure is the base's, not the name's (a full disk, a
        // folder that may not be written, the process ending): no other
        // name would do.
        if (error != 0)
            throw std::runtime_error("Can not create a result folder: " + base + counted + " ("
                                     + std::strerror(error) + ").");
        // The run's own folder before holds nothing a killed writer left.
        if (j > 1 && j - 1 != last && (isPresent(j - 1) || (last > 0 && taken == j - 1)))
            RemoveLeftoversOf(folder, name + Counter(j - 1));
        if (counters != nullptr)
            counters->Made(base, name, j);
        // Unheld, the folder is the caller's as it is, empty.
        own.Complete();
        return base + counted + "/";
    }
}
