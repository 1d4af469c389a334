#include "RunOptions.h"

#include "run/UnreadableTables.h"
#include "support/HandEditedConfigurations.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// Before a run, one line names the tables of the chosen models that the run
// cannot read, as the run reads them: the Mott tables of the walk's region,
// the absorption tables of every region and of the detector's layers where
// X-rays are computed by a model that reads tables.

namespace {

namespace fs = std::filesystem;

const fs::path SourceTables = fs::path(KORVALIS_SOURCE_DIR) / "Tabulated";

// Copper, 100 nm, on iron-nickel, with the codes given; the detector of the
// example (beryllium window, carbon, dead and gold layers, silicon crystal).
SOption CopperOnIronNickel(const fs::path& folder, int total, int partial, bool xrays, int mac)
{
    const fs::path file = folder / "cufeni.kvc";
    std::ofstream(file, std::ios::binary) << HandEdited::CopperOnIronNickel();
    SOption options = SizedOptions(1);
    const SConfigurationFileStatus status =
        ReadConfigurationFile(file.string(), options, 0, SApplicationDataAndOption{});
    EXPECT_FALSE(status.m_error) << status.m_message;
    SOptionPhysicsModel& physics = options.m_physicsModel[0];
    physics.TypeTotalCrossSection = static_cast<std::int8_t>(total);
    physics.TypePartialCrossSection = static_cast<std::int8_t>(partial);
    physics.TypeMAC = static_cast<std::int8_t>(mac);
    options.m_simulation[0].XRayCompute = xrays;
    return options;
}

// A tabulated folder (its name holds an escape character) with copper's Mott
// total table, a truncated angle table, and the absorption tables of iron
// and of the crystal and dead layer, silicon; nickel's holds a single pair.
class TablesFolder
{
public:
    TablesFolder()
    {
        fs::create_directories(m_tables / "ECSMott");
        fs::create_directories(m_tables / "MACText");
        fs::copy_file(SourceTables / "ECSMott" / "rcu.tot", m_tables / "ECSMott" / "rcu.tot");
        std::ofstream(m_tables / "ECSMott" / "rcu.r", std::ios::binary) << std::string(400, '\1');
        for (const char* symbol : {"fe.dat", "si.dat"})
            fs::copy_file(SourceTables / "MACText" / symbol, m_tables / "MACText" / symbol);
        std::ofstream(m_tables / "MACText" / "ni.dat") << "1000 50\n";
    }
    const fs::path& Root() const { return m_folder.Path(); }
    std::string Tables() const { return m_tables.string() + "/"; }
    std::string Printed() const { return m_folder.Path().string() + "/Tab\\x1bles/"; }

private:
    TemporaryFolder m_folder{"korvalis_tables"};
    fs::path m_tables = m_folder.Path() / "Tab\x1bles";
};

}  // namespace

TEST(UnreadableTables, NamesWhatTheChosenModelsCannotRead)
{
    const TablesFolder folder;
    const std::string mott = "the Mott cross sections of Cu (ECSMott/rcu.r)";
    const std::string absorption = "the mass absorption coefficients of Be, C, Ni, Cu and Au (MACText/be.dat, "
                                   "MACText/c.dat, MACText/ni.dat, MACText/cu.dat, MACText/au.dat)";
    const struct {
        const char* what;
        int total, partial;
        bool xrays;
        int mac;
        std::string part;  // empty: no line
    } cases[] = {
        {"the default models", 8, 8, false, 2, ""},
        {"Mott, its total table read", 4, 8, false, 2, ""},
        {"Mott angles of region 1 only", 8, 0, false, 2, mott + "."},
        {"absorption without X-rays", 8, 8, false, 2, ""},
        {"Thinh-Leroux reads no table", 8, 8, true, 1, ""},
        {"the tabulated absorption", 8, 8, true, 2, absorption + "."},
        {"Heinrich, where it has no law", 8, 8, true, 0, absorption + "."},
        {"both", 3, 2, true, 2, mott + "; " + absorption + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line =
            FindUnreadableTables(CopperOnIronNickel(folder.Root(), c.total, c.partial, c.xrays, c.mac),
                                 folder.Tables())
                .m_line;
        if (c.part.empty()) {
            EXPECT_EQ(line, "");
            continue;
        }
        const std::string head =
            "The run cannot read these tables of the chosen models in " + folder.Printed() + ": ";
        EXPECT_EQ(line.substr(0, head.size() + c.part.size()), head + c.part);
        const bool absorbs = c.xrays && c.mac != 1;
        const bool mottNamed = c.part.rfind("the Mott", 0) == 0;
        EXPECT_EQ(line.find("Rutherford") != std::string::npos, mottNamed) << line;
        EXPECT_EQ(line.find("Thinh-Leroux") != std::string::npos, absorbs) << line;
        EXPECT_NE(line.find("a batch ends with status 1."), std::string::npos) << line;
    }
}

// The tables of the source tree read for every model: nothing is said.
TEST(UnreadableTables, SaysNothingWhereEveryTableReads)
{
    const TemporaryFolder folder{"korvalis_tables"};
    for (int mac : {0, 2}) {
        const SUnreadableTables found =
            FindUnreadableTables(CopperOnIronNickel(folder.Path(), 4, 0, true, mac), SourceTables.string());
        EXPECT_EQ(found.m_line, "");
        EXPECT_TRUE(found.m_paths.empty());
    }
}
