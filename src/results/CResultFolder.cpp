#include "results/CResultFolder.h"

#include "results/CResultFolderCounters.h"

#include "platform/CNewFolder.h"
#include "platform/CTemporaryFile.h"
#include "platform/FolderNames.h"
#include "platform/WalkPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <system_error>
#include <string_view>
#include <vector>

namespace {

// The folders this process has staged: each staging name's own number.
std::atomic<unsigned> g_staged{0};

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

// What a listing of the base tells: the counters of the candidates of name
// that it holds, whatever they are, in ascending order, and the folders
// that runs of this program were making (StagingName), whatever their
// name. Read once: a scan of many run points would otherwise look up every
// counter taken so far for each new folder.
struct SListing {
    std::vector<int> counters;
    std::vector<std::string> staged;
};

// Counter's form: three digits, or more without a leading zero; 0 where the
// text is none.
int CounterOf(std::string_view digits)
{
    if (digits.size() < 3 || (digits.size() > 3 && digits.front() == '0'))
        return 0;
    int j = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), j);
    return error == std::errc() && end == digits.data() + digits.size() && j >= 1 ? j : 0;
}

SListing List(int folder, const std::string& name)
{
    SListing listing;
    for (std::string& entry : FolderNames(folder)) {
        if (CResultFolder::IsStagingName(entry))
            listing.staged.push_back(std::move(entry));
        else if (entry.compare(0, name.size(), name) == 0)
            if (const int j = CounterOf(std::string_view(entry).substr(name.size())); j != 0)
                listing.counters.push_back(j);
    }
    std::sort(listing.counters.begin(), listing.counters.end());
    return listing;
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

// What a killed run left goes: a folder that a run of this program was
// making, under its own name, and that nobody holds (CNewFolder), with the
// option snapshot and the temporary files it holds, where it holds nothing
// else; and the temporary files of the folder before the first free
// counter, where the last run of this name stopped. Every other folder
// stays as it is, empty or not: the program cannot tell it its own.
void RemoveWhatKilledRunsLeft(int base, const std::string& name, const SListing& listing)
{
    for (const std::string& staged : listing.staged)
        CNewFolder::RemoveIfLeftEmpty(base, staged, CResultFolder::SnapshotFileName);
    if (const int previous = CounterBeforeFirstFree(listing.counters); previous > 0)
        RemoveLeftoversOf(base, name + Counter(previous));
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

std::string CResultFolder::StagingName(const std::string& name, int process, unsigned made)
{
    return "." + name.substr(0, StagedNameBytes) + StagingMark + std::to_string(process) + "-" + std::to_string(made)
           + StagingEnd;
}

bool CResultFolder::IsStagingName(std::string_view name)
{
    const std::string_view mark = StagingMark;
    const std::string_view end = StagingEnd;
    if (!name.starts_with('.') || !name.ends_with(end))
        return false;
    name.remove_suffix(end.size());
    const std::size_t at = name.rfind(mark);
    if (at == std::string_view::npos)
        return false;
    name.remove_prefix(at + mark.size());
    const std::size_t dash = name.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(name.substr(0, dash)) && digits(name.substr(dash + 1));
}

std::string CResultFolder::CreateStaged(const std::string& base, const std::string& name, CNewFolder& made,
                                        CResultFolderCounters* counters)
{
    CFileDescriptor walked;
    const int folder = ReachBase(base, name + Counter(1), counters, walked);
    for (;;) {
        const std::string staged = StagingName(name, ::getpid(), ++g_staged);
        // A name that a killed process of the same number left is passed
        // over; any other failure is the base's (a full disk, a folder that
        // may not be written, the process ending).
        const int error = made.Make(folder, staged, 0777, SnapshotFileName);
        if (error == 0)
            return base + staged + "/";
        if (error != EEXIST)
            throw std::runtime_error("Can not create a result folder: " + base + staged + " (" + std::strerror(error)
                                     + ").");
    }
}

std::string CResultFolder::PlaceNumbered(const std::string& base, const std::string& name, CNewFolder& made,
                                         CResultFolderCounters* counters)
{
    // The base, held by the folder made until it is named.
    const int folder = made.Parent();
    if (folder < 0)
        throw std::runtime_error("Can not create a result folder: " + base + name + Counter(1) + " (none made).");
    // After the last folder of this name that the run made, every counter
    // counts as taken; the folder is listed only for a name it has not made.
    const int last = counters != nullptr ? counters->LastMade(base, name) : 0;
    SListing listing = last == 0 ? List(folder, name) : SListing();
    if (last == 0 && (counters == nullptr || counters->FirstListing(base, name)))
        RemoveWhatKilledRunsLeft(folder, name, listing);
    const std::vector<int>& present = listing.counters;
    const auto isPresent = [&present, last](int j) {
        return j <= last || std::binary_search(present.begin(), present.end(), j);
    };
    // Unlisted, a folder present before is met as taken.
    int taken = 0;
    for (int j = last + 1;; ++j) {
        if (isPresent(j))
            continue;
        const std::string counted = name + Counter(j);
        // The folder before, where it is not the run's own, is cleaned once
        // this one is named, through the base held for it (rarely: the
        // first folder of a name in a run).
        const bool cleanBefore = j > 1 && j - 1 != last && (isPresent(j - 1) || (last > 0 && taken == j - 1));
        const CFileDescriptor held(cleanBefore ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1);
        // Never over anything: a name that another process took meanwhile
        // (EEXIST) is passed over.
        const int error = made.CompleteAs(counted);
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
        if (held.IsOpen())
            RemoveLeftoversOf(held.Get(), name + Counter(j - 1));
        if (counters != nullptr)
            counters->Made(base, name, j);
        return base + counted + "/";
    }
}
