#include "run/UnreadableTables.h"

#include "data/ElementData.h"
#include "data/ListedText.h"
#include "electron/CElectronCrossSection.h"
#include "options/SOption.h"
#include "platform/PrintableText.h"
#include "xray/CMAC.h"
#include "xray/CMacTables.h"
#include "xray/CXRaySpectrum.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using X = CElectronCrossSection;

// The tables tried so far and those that do not read, by element, each
// named by its path below the tabulated folder.
class CTableTrial
{
public:
    CTableTrial(const std::string& folder, CMacTables* macTables)
        : m_folder(folder.empty() || folder.back() == '/' ? folder : folder + '/'),
          m_macTables(macTables != nullptr ? macTables : &m_ownTables)
    {
    }
    CTableTrial(const CTableTrial&) = delete;
    CTableTrial& operator=(const CTableTrial&) = delete;

    void TryMott(int Z, bool total)
    {
        if (Z < 1 || Z > X::kNbTabulatedElement
            || !m_tried.insert({total ? Kind::MottTotal : Kind::MottAngle, Z}).second)
            return;
        if (!m_mott)
            m_mott.emplace(std::int8_t{4}, std::int8_t{4}, m_folder);
        const bool read =
            (total ? m_mott->LoadTotalCrossSectionFile(Z) : m_mott->LoadPartialCrossSectionFile(Z)) == 0;
        if (!read)
            Add(m_mottFiles, Z, total ? m_mott->TotalFileName(Z) : m_mott->PartialFileName(Z));
    }

    void TryMac(int Z)
    {
        if (Z < 1 || Z > CMAC::LastAtomicNumber || !m_tried.insert({Kind::Mac, Z}).second)
            return;
        if (!m_mac)
            m_mac.emplace(std::int8_t{2}, m_folder, m_macTables);
        if (!m_mac->LoadHenkeFile(Z))
            Add(m_macFiles, Z, m_mac->TablePath(Z));
    }

    const std::vector<std::string>& Paths() const { return m_paths; }

    std::string Line() const
    {
        std::vector<std::string> parts;
        std::vector<std::string> standIns;
        if (!m_mottFiles.empty()) {
            parts.push_back("the Mott cross sections of " + Listed(m_mottFiles));
            standIns.push_back("the relativistic screened Rutherford cross sections (code 8)");
        }
        if (!m_macFiles.empty()) {
            parts.push_back("the mass absorption coefficients of " + Listed(m_macFiles));
            standIns.push_back("the Thinh-Leroux coefficients");
        }
        if (parts.empty())
            return {};
        std::string line = "The run cannot read these tables of the chosen models in "
                           + (m_folder.empty() ? std::string("the working folder") : PrintableName(m_folder)) + ": ";
        for (std::size_t k = 0; k < parts.size(); ++k)
            line += (k == 0 ? "" : "; ") + parts[k];
        return line + ". Where a run point needs one, it takes " + standIns[0]
               + (standIns.size() > 1 ? " or " + standIns[1] : std::string())
               + " in its place, and a batch ends with status 1.";
    }

private:
    enum class Kind { MottTotal, MottAngle, Mac };
    using Files = std::map<int, std::vector<std::string>>;

    // "Fe and Ni (ECSMott/rfe.tot, ECSMott/rni.tot)".
    static std::string Listed(const Files& files)
    {
        std::vector<std::string> symbols;
        std::string names;
        for (const auto& [Z, paths] : files) {
            symbols.emplace_back(ElementSymbols[static_cast<std::size_t>(Z - 1)]);
            for (const std::string& path : paths)
                names += (names.empty() ? "" : ", ") + path;
        }
        return ListedText(symbols) + " (" + PrintableName(names) + ")";
    }

    // The table at path, named below the folder.
    void Add(Files& files, int Z, const std::string& path)
    {
        m_paths.push_back(path);
        files[Z].push_back(path.compare(0, m_folder.size(), m_folder) == 0 ? path.substr(m_folder.size()) : path);
    }

    std::string m_folder;
    CMacTables m_ownTables;
    CMacTables* m_macTables;
    std::optional<CElectronCrossSection> m_mott;
    std::optional<CMAC> m_mac;
    std::set<std::pair<Kind, int>> m_tried;
    Files m_mottFiles;
    Files m_macFiles;
    std::vector<std::string> m_paths;
};

// How many of a list's size entries count names: count held within 0 and size.
template <typename Count>
std::size_t Within(Count count, std::size_t size)
{
    return static_cast<std::size_t>(std::clamp<long long>(count, 0, static_cast<long long>(size)));
}

void TryConfiguration(const SOption& options, std::size_t i, CTableTrial& trial)
{
    const SOptionPhysicsModel& physics = options.m_physicsModel[i];
    const SOptionSpecimen& specimen = options.m_specimen[i];
    const bool total = X::IsMott(physics.TypeTotalCrossSection);
    const bool angle = X::IsMott(physics.TypePartialCrossSection);
    if ((total || angle) && Within(specimen.NbRegion, specimen.Region.size()) > 0) {
        const SRegion& region = specimen.Region[0];
        for (std::size_t k = 0; k < Within(region.NbElement, region.Element.size()); ++k) {
            if (total)
                trial.TryMott(region.Element[k].Z, true);
            if (angle)
                trial.TryMott(region.Element[k].Z, false);
        }
    }
    if (!options.m_simulation[i].XRayCompute || CMAC::ModelOf(physics.TypeMAC) == CMAC::EModel::ThinhLeroux)
        return;
    for (const SRegion& region : specimen.Region)
        for (const SElement& element : region.Element)
            trial.TryMac(element.Z);
    for (const CXRaySpectrum::SAbsorbingLayer& layer : CXRaySpectrum::AbsorbingLayers(options.m_xrayDetector[i]))
        trial.TryMac(layer.Z);
}

}  // namespace

SUnreadableTables FindUnreadableTables(const SOption& options, const std::string& tabulatedFolder,
                                       CMacTables* macTables)
{
    CTableTrial trial(tabulatedFolder, macTables);
    for (int i = 0; i < options.m_count; ++i)
        TryConfiguration(options, static_cast<std::size_t>(i), trial);
    return {trial.Line(), trial.Paths()};
}
