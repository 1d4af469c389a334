// Whole runs pinned byte for byte: each folder tests/regression/<case>/ holds
// a configuration with a fixed seed (<case>.kvc) and, below expected/, every
// result file its run writes. The case runs as the command line runs it, in a
// working folder of its own, and every result file is compared with the
// expected one. Lines that depend on the clock or on the build (computation
// time, the efficiency derived from it, the program version) are masked, and
// so is the working folder's path.
//
// With KORVALIS_UPDATE_REGRESSION=1 in the environment the case rewrites its
// expected files instead of comparing (scripts/update-regression.sh).

#include "run/RecordingRunDisplay.h"

#include "run/CSimulationSession.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCases = fs::path(KORVALIS_SOURCE_DIR) / "tests" / "regression";
// The messages of the run display, kept beside the result folders.
const std::string kMessagesFile = "messages.txt";

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every regular file below root, by its path relative to root.
std::map<std::string, fs::path> FilesBelow(const fs::path& root)
{
    std::map<std::string, fs::path> files;
    if (!fs::is_directory(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.emplace(fs::relative(entry.path(), root).generic_string(), entry.path());
    return files;
}

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// The file's bytes with what varies from run to run or machine to machine
// replaced by fixed marks.
std::string Masked(const std::string& name, std::string bytes, const std::string& workingFolder)
{
    for (std::size_t at = bytes.find(workingFolder); at != std::string::npos; at = bytes.find(workingFolder, at))
        bytes.replace(at, workingFolder.size(), "<working folder>");
    if (fs::path(name).filename() != "GenResult.txt")
        return bytes;
    std::istringstream in(bytes);
    std::string masked;
    for (std::string line; std::getline(in, line);) {
        if (StartsWith(line, "Version:"))
            line = "Version: <masked>";
        else if (StartsWith(line, "Temps de Calcul"))
            line = "Temps de Calcul <masked>";
        else if (StartsWith(line, "Efficiency:"))
            line = "Efficiency: <masked>";
        masked += line + '\n';
    }
    return masked;
}

// The first differing line of two texts, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string le;
    std::string la;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, le));
        const bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA)
            return "same lines, different bytes";
        if (!moreE || !moreA || le != la)
            return "line " + std::to_string(line) + ": expected \"" + (moreE ? le : "<end>") + "\", got \""
                   + (moreA ? la : "<end>") + "\"";
    }
}

class Regression : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Regression, ResultFilesMatchTheBaseline)
{
    const std::string name = GetParam();
    const fs::path caseFolder = kCases / name;
    ASSERT_TRUE(fs::exists(caseFolder / (name + ".kvc"))) << caseFolder;

    TemporaryFolder temporary("korvalis_regression");
    const fs::path root = temporary.Path();
    const fs::path previous = fs::current_path();
    fs::create_directories(root / "input");
    fs::copy_file(caseFolder / (name + ".kvc"), root / "input" / (name + ".kvc"));
    // The physics tables of the source tree serve as the run's tabulated folder.
    fs::create_directory_symlink(fs::path(KORVALIS_SOURCE_DIR) / "Tabulated", root / "Tabulated");
    fs::current_path(root);
    int status = -1;
    RecordingRunDisplay display;
    {
        CSimulationSession session;
        status = session.RunCommandLine({"input/" + name + ".kvc"}, display);
    }
    fs::current_path(previous);
    EXPECT_EQ(status, 0);

    // The result files, and the messages the run showed (warnings belong to
    // the baseline; an error fails the status above as well).
    std::map<std::string, std::string> actual;
    for (const auto& [relative, path] : FilesBelow(root / "Result"))
        actual.emplace(relative, Masked(relative, ReadBytes(path), root.string()));
    ASSERT_FALSE(actual.empty()) << "the run wrote no result file";
    std::string messages;
    for (const std::string& message : display.Errors())
        messages += message + '\n';
    actual.emplace(kMessagesFile, Masked(kMessagesFile, messages, root.string()));

    const fs::path expectedRoot = caseFolder / "expected";
    const char* update = std::getenv("KORVALIS_UPDATE_REGRESSION");
    if (update != nullptr && std::string(update) == "1") {
        fs::remove_all(expectedRoot);
        for (const auto& [relative, bytes] : actual)
            WriteBytes(expectedRoot / relative, bytes);
        GTEST_SKIP() << "baseline rewritten in " << expectedRoot;
    }

    const std::map<std::string, fs::path> expected = FilesBelow(expectedRoot);
    ASSERT_FALSE(expected.empty()) << "no baseline in " << expectedRoot;
    for (const auto& [relative, path] : expected)
        EXPECT_TRUE(actual.count(relative) == 1) << "missing result file " << relative;
    for (const auto& [relative, got] : actual) {
        const auto baseline = expected.find(relative);
        if (baseline == expected.end()) {
            ADD_FAILURE() << "result file not in the baseline: " << relative;
            continue;
        }
        const std::string want = ReadBytes(baseline->second);
        EXPECT_TRUE(want == got) << relative << " differs from the baseline, " << FirstDifference(want, got);
    }
}

// copper: 20 keV, every electron distribution and the kept trajectories.
// iron_nickel: 15 keV, the characteristic and background X-rays and the spectrum.
// silicon_field: three incident energies with the electric field on.
// gold_mott: the Mott cross sections with cubic-spline interpolation.
// beam_scan: a 2 x 2 scan of the beam position.
INSTANTIATE_TEST_SUITE_P(Cases, Regression,
                         ::testing::Values("copper", "iron_nickel", "silicon_field", "gold_mott", "beam_scan"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
