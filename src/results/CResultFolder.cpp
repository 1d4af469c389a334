#include "results/CResultFolder.h"

#include "platform/CTemporaryFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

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

// The names of what the folder holds (none when it cannot be read), read
// once: a scan of many run points would otherwise look up every counter
// taken so far for each new folder.
std::unordered_set<std::string> NamesIn(const std::string& folder)
{
    std::unordered_set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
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

std::string CResultFolder::CreateNumbered(const std::string& base, const std::string& name)
{
    const std::unordered_set<std::string> present = NamesIn(base);
    std::string firstFailure;
    int failures = 0;
    for (int j = 1; failures < MaxFailedCandidates; ++j) {
        const std::string counted = name + Counter(j);
        if (present.contains(counted))
            continue;
        const std::string candidate = base + counted;
        std::error_code error;
        // Creating reports false, without an error, when another process
        // took the name meanwhile.
        if (std::filesystem::create_directories(candidate, error) && !error) {
            // The folder before is that of the last run of this name, the
            // one a killed run stopped in: what its writers left goes.
            const std::string previous = name + Counter(j - 1);
            if (j > 1 && present.contains(previous))
                CTemporaryFile::RemoveLeftovers(base + previous);
            return candidate + "/";
        }
        if (!error)
            continue;
        if (failures++ == 0)
            firstFailure = candidate + " (" + error.message() + ")";
    }
    throw std::runtime_error("Can not create a result folder: " + firstFailure + " and the next "
                             + std::to_string(MaxFailedCandidates - 1) + " free names failed.");
}
