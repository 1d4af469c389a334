#include "platform/CFileDescriptor.h"
#include "platform/WriteWholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/LinkChain.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the folder holds, by name.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Plant(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class WriteWholeFileTest : public ::testing::Test
{
protected:
    TemporaryFolder m_folder{"korvalis_whole_file"};
    const std::string m_path = (m_folder.Path() / "result.txt").string();
};

TEST_F(WriteWholeFileTest, WritesTheFileAndLeavesNoTemporary)
{
    std::string reason;
    ASSERT_TRUE(WriteWholeFile(m_path, "first\n", reason)) << reason;
    ASSERT_TRUE(WriteWholeFile(
        m_path, [](std::ostream& out) { out << 1.5 << '\n'; }, reason))
        << reason;
    EXPECT_EQ(ReadText(m_path), "1.5\n");
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});

    // A name as long as a name may be leaves no room for a suffix, and a
    // file's permission bits stay as they were.
    const fs::path longest = m_folder.Path() / (std::string(251, 'n') + ".txt");
    ASSERT_TRUE(WriteWholeFile(longest.string(), "long", reason)) << reason;
    EXPECT_EQ(ReadText(longest), "long");
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFile(m_path, "private\n", reason)) << reason;
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(m_folder.Path()).size(), 2u);

    // A path as long as the system takes one: the temporary's, longer, is
    // made by its name in the folder held open.
    std::string deep = m_folder.Path().string();
    while (deep.size() < 4080)
        deep += "/" + std::string(std::clamp<std::size_t>(4080 - deep.size() - 1, 1, 200), 'd');
    fs::create_directories(deep);
    ASSERT_TRUE(WriteWholeFile(deep + "/default.kvc", "deep\n", reason)) << reason;
    EXPECT_EQ(ReadText(deep + "/default.kvc"), "deep\n");
}

// The new content is never readable by more users than the file it replaces
// allowed, not even while it is written: the temporary file has no permission
// bit that the old file lacks, whatever the umask. The file written has the
// old file's bits, or a new file those of the umask.
TEST_F(WriteWholeFileTest, TheTemporaryFileIsNoMoreOpenThanTheOldFile)
{
    // clang-format off
    const struct { int old; mode_t umask; int written; } cases[] = {
        {0600, 0,    0600},
        {0640, 0,    0640},
        {0664, 0077, 0664},
        {-1,   0022, 0644},
        {-1,   0077, 0600},
    };
    // clang-format on
    for (const auto& c : cases) {
        fs::remove(m_path);
        if (c.old >= 0) {
            Plant(m_path, "secret\n");
            ASSERT_EQ(::chmod(m_path.c_str(), static_cast<mode_t>(c.old)), 0);
        }
        const mode_t previousUmask = ::umask(c.umask);
        int whileWritten = -1;
        std::string reason;
        const bool written = WriteWholeFile(
            m_path,
            [&](std::ostream& out) {
                out << "new secret\n" << std::flush;
                for (const auto& entry : fs::directory_iterator(m_folder.Path()))
                    if (entry.path().filename().string().find(".korvalis-") != std::string::npos)
                        whileWritten = static_cast<int>(fs::status(entry).permissions());
            },
            reason);
        ::umask(previousUmask);
        ASSERT_TRUE(written) << reason;
        const int allowed = c.old >= 0 ? c.old : c.written;
        EXPECT_EQ(whileWritten & ~allowed, 0) << std::oct << "old " << c.old << ": temporary " << whileWritten;
        EXPECT_EQ(static_cast<int>(fs::status(m_path).permissions()), c.written) << std::oct << "old " << c.old;
    }
}

// A write that fails half way (here a file-size limit, as a full disk does)
// leaves no file, truncated or empty, and an old file as it was.
TEST_F(WriteWholeFileTest, AFailedWriteLeavesNothingOrTheOldFile)
{
    const std::string big(100000, 'x');
    std::string reason;
    {
        const CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(WriteWholeFile(m_path, big, reason));
        EXPECT_EQ(reason, "File too large");
        EXPECT_TRUE(Names(m_folder.Path()).empty());

        ASSERT_TRUE(WriteWholeFile(m_path, "old\n", reason)) << reason;
        EXPECT_FALSE(WriteWholeFile(m_path, big, reason));
    }
    EXPECT_EQ(ReadText(m_path), "old\n");
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});

    // A folder that does not exist: nothing to create the file in.
    EXPECT_FALSE(WriteWholeFile((m_folder.Path() / "missing" / "x.txt").string(), "x", reason));
    EXPECT_EQ(reason, "No such file or directory");

    // A writer that throws leaves no temporary either.
    EXPECT_THROW(WriteWholeFile(
                     m_path,
                     [](std::ostream& out) {
                         out << "half";
                         throw std::runtime_error("stop");
                     },
                     reason),
                 std::runtime_error);
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});
    EXPECT_EQ(ReadText(m_path), "old\n");
}

// Two writers of one file at once: each reports success, and the file holds
// the whole content of one of them, never a mixture or a cut one.
TEST_F(WriteWholeFileTest, TwoWritersOfOneFileAtOnce)
{
    const std::string first(3 << 20, 'a');
    const std::string second(2 << 20, 'b');
    for (int round = 0; round < 4; ++round) {
        std::atomic<int> ready{0};
        bool written[2] = {false, false};
        std::string reasons[2];
        const auto writer = [&](int index, const std::string& content) {
            written[index] = WriteWholeFile(
                m_path,
                [&](std::ostream& out) {
                    ++ready;
                    while (ready < 2)
                        std::this_thread::yield();
                    for (std::size_t at = 0; at < content.size(); at += 4096)
                        out.write(content.data() + at, 4096);
                },
                reasons[index]);
        };
        std::thread one(writer, 0, std::cref(first));
        std::thread two(writer, 1, std::cref(second));
        one.join();
        two.join();
        EXPECT_TRUE(written[0]) << reasons[0];
        EXPECT_TRUE(written[1]) << reasons[1];
        const std::string onDisk = ReadText(m_path);
        EXPECT_TRUE(onDisk == first || onDisk == second) << "round " << round << ": " << onDisk.size() << " bytes";
        EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});
    }
}

// A link planted where an earlier version put its temporary file is never
// written through; a user's own file of that name stays.
TEST_F(WriteWholeFileTest, NoPlantedLinkIsFollowed)
{
    const fs::path victim = m_folder.Path() / "victim.txt";
    Plant(victim, "victim\n");
    fs::create_symlink(victim, m_path + ".tmp");
    const fs::path own = m_folder.Path() / "saved.kvs.tmp";
    Plant(own, "the user's own\n");
    std::string reason;
    ASSERT_TRUE(WriteWholeFile(m_path, "new\n", reason)) << reason;
    ASSERT_TRUE(WriteWholeFile((m_folder.Path() / "saved.kvs").string(), "saved\n", reason)) << reason;
    EXPECT_EQ(ReadText(victim), "victim\n");
    EXPECT_TRUE(fs::is_symlink(m_path + ".tmp"));
    EXPECT_FALSE(fs::is_symlink(m_path));
    EXPECT_EQ(ReadText(m_path), "new\n");
    EXPECT_EQ(ReadText(own), "the user's own\n");
}

// A target that is itself a symbolic link: the plain file it leads to is
// written whole and the link stays; whatever is no plain file is refused and
// stays as it was, and so is a path longer than the system takes.
TEST_F(WriteWholeFileTest, TargetsThatAreLinksOrNoPlainFile)
{
    const fs::path shared = m_folder.Path() / "shared.kvc";
    Plant(shared, "old\n");
    const fs::path link = m_folder.Path() / "link.kvc";
    fs::create_symlink("shared.kvc", link);
    std::string reason;
    ASSERT_TRUE(WriteWholeFile(link.string(), "through the link\n", reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(shared), "through the link\n");

    const fs::path fifo = m_folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("nowhere.kvc", m_folder.Path() / "dangling.kvc");
    fs::create_symlink(m_folder.Path(), m_folder.Path() / "folderlink");
    // clang-format off
    const struct { fs::path path; const char* reason; } refused[] = {
        {m_folder.Path(), "it is a folder"},
        {m_folder.Path() / "folderlink", "it is a folder"},
        {fifo, "it is not a plain file"},
        {"/dev/full", "it is not a plain file"},
        {m_folder.Path() / "dangling.kvc", "symbolic link that leads to no file"},
        {m_folder.Path().string() + std::string(4096, '/') + "long.kvc", "File name too long"},
    };
    // clang-format on
    for (const auto& r : refused) {
        EXPECT_FALSE(WriteWholeFile(r.path.string(), "x", reason)) << r.path;
        EXPECT_NE(reason.find(r.reason), std::string::npos) << r.path << ": " << reason;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "nowhere.kvc"));
    EXPECT_EQ(Names(m_folder.Path()),
              (std::vector<std::string>{"dangling.kvc", "fifo", "folderlink", "link.kvc", "shared.kvc"}));
}

// A file written into a folder held open: whole, beside no temporary, with
// the bits of the file it replaces; a link at the name is refused and left
// as it is, and so is a name that is not one file's name in the folder.
TEST_F(WriteWholeFileTest, IntoAFolderHeldOpen)
{
    const fs::path folder = m_folder.Path() / "run_001";
    fs::create_directory(folder);
    const CFileDescriptor held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(held.IsOpen());
    std::string reason;
    ASSERT_TRUE(WriteWholeFileIn(held.Get(), "Option.kvc", "[OptionSimulation]\n", reason)) << reason;
    fs::permissions(folder / "Option.kvc", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFileIn(held.Get(), "Option.kvc", "again\n", reason)) << reason;
    EXPECT_EQ(ReadText(folder / "Option.kvc"), "again\n");
    EXPECT_EQ(fs::status(folder / "Option.kvc").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    Plant(m_folder.Path() / "elsewhere.txt", "kept\n");
    fs::create_symlink("../elsewhere.txt", folder / "Warnings.txt");
    fs::create_directory(folder / "sub");
    // clang-format off
    const struct { const char* name; const char* reason; } refused[] = {
        {"Warnings.txt", "it is a symbolic link"}, {"sub", "it is a folder"},
        {"", "not a name of a file"}, {".", "not a name of a file"}, {"..", "not a name of a file"},
        {"sub/x.txt", "not a name of a file"}, {"../escaped.txt", "not a name of a file"},
    };
    // clang-format on
    for (const auto& r : refused) {
        EXPECT_FALSE(WriteWholeFileIn(held.Get(), r.name, "x", reason)) << r.name;
        EXPECT_NE(reason.find(r.reason), std::string::npos) << r.name << ": " << reason;
    }
    EXPECT_EQ(ReadText(m_folder.Path() / "elsewhere.txt"), "kept\n");
    EXPECT_FALSE(fs::exists(m_folder.Path() / "escaped.txt"));
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Option.kvc", "Warnings.txt", "sub"}));
}

// A link that another user planted in a folder where everyone may create
// files (sticky and writable by all, as /tmp) is not followed, as the
// kernel's rule for protected links has it, wherever it stands on the way: at
// the target, or as a folder of the path (shared/proj leading to the user's
// own folder). The file it leads to stays, and the reason names the link and
// its owner. Links of the user, links of the folder's owner and links in
// other folders are followed.
TEST_F(WriteWholeFileTest, ALinkOfAnotherUserInAStickyFolderIsNotFollowed)
{
    constexpr uid_t Other = 4242;
    const fs::path docs = m_folder.Path();
    const fs::path victim = docs / "thesis.txt";
    const fs::path shared = docs / "shared";
    const fs::path ownShared = docs / "others_shared";
    const fs::path own = docs / "own";
    for (const fs::path& folder : {shared, ownShared, own})
        fs::create_directory(folder);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(ownShared.c_str(), 01777), 0);
    if (::chown(ownShared.c_str(), Other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "links of another user need a privileged test";
    const auto link = [&](const fs::path& at, const fs::path& to, uid_t owner) {
        fs::create_symlink(to, at);
        EXPECT_EQ(::lchown(at.c_str(), owner, static_cast<gid_t>(-1)), 0) << at;
        return at;
    };
    // clang-format off
    const struct { fs::path path; fs::path refused; } cases[] = {
        {link(shared / "report.kvs", victim, Other), shared / "report.kvs"},
        {link(own / "chain.kvs", shared / "report.kvs", ::geteuid()), shared / "report.kvs"},
        {link(shared / "proj", docs, Other) / "thesis.txt", shared / "proj"},
        {link(own / "up", shared / "proj", ::geteuid()) / "thesis.txt", shared / "proj"},
        {link(shared / "mine.kvs", victim, ::geteuid()), {}},
        {link(shared / "mine", docs, ::geteuid()) / "thesis.txt", {}},
        {link(ownShared / "theirs.kvs", victim, Other), {}},
        {link(ownShared / "theirs", docs, Other) / "thesis.txt", {}},
        {link(own / "theirs.kvs", victim, Other), {}},
        {link(own / "theirs", docs, Other) / "thesis.txt", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Plant(victim, "thesis\n");
        std::string reason;
        const bool written = WriteWholeFile(c.path.string(), "simulation\n", reason);
        if (c.refused.empty()) {
            EXPECT_TRUE(written) << c.path << ": " << reason;
            EXPECT_EQ(ReadText(victim), "simulation\n") << c.path;
            continue;
        }
        EXPECT_FALSE(written) << c.path;
        EXPECT_EQ(ReadText(victim), "thesis\n") << c.path;
        EXPECT_NE(reason.find("symbolic link " + c.refused.string() + " belongs to "), std::string::npos) << reason;
        EXPECT_NE(reason.find("4242"), std::string::npos) << reason;
    }
}

// A path through as many links as the system follows (40, at the target or
// as folders on the way) is written as the system would open it; one link
// more is refused as the system refuses it.
TEST_F(WriteWholeFileTest, ChainsOfLinksAsLongAsTheSystemFollows)
{
    const fs::path docs = m_folder.Path() / "docs";
    fs::create_directory(docs);
    // clang-format off
    const struct { fs::path path; const char* file; bool written; } cases[] = {
        {LinkChain(m_folder.Path(), "file40_", 40, docs / "a.txt"), "a.txt", true},
        {LinkChain(m_folder.Path(), "file41_", 41, docs / "b.txt"), "b.txt", false},
        {LinkChain(m_folder.Path(), "folder40_", 40, docs) / "c.txt", "c.txt", true},
        {LinkChain(m_folder.Path(), "folder41_", 41, docs) / "d.txt", "d.txt", false},
        {LinkChain(docs, "mixed", 20, LinkChain(m_folder.Path(), "half", 20, docs) / "e.txt"), "e.txt", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        Plant(docs / c.file, "old\n");
        std::string reason;
        EXPECT_EQ(WriteWholeFile(c.path.string(), "new\n", reason), c.written) << c.path << ": " << reason;
        if (!c.written) {
            EXPECT_NE(reason.find(std::strerror(ELOOP)), std::string::npos) << c.path << ": " << reason;
        }
        // The system opens the same path, or refuses it, alike.
        const int opened = ::open(c.path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(opened >= 0, c.written) << c.path;
        if (opened >= 0)
            ::close(opened);
    }
    EXPECT_EQ(ReadText(docs / "a.txt"), "new\n");
    EXPECT_EQ(ReadText(docs / "b.txt"), "old\n");
    EXPECT_EQ(ReadText(docs / "c.txt"), "new\n");
    EXPECT_EQ(ReadText(docs / "d.txt"), "old\n");
    EXPECT_EQ(ReadText(docs / "e.txt"), "new\n");
}

// The folder of the target is held open from the start of the write: a
// folder on the way swapped for a link to another folder while the content
// is written redirects neither the rename nor the removal of the temporary,
// which both stay in the folder the write began in. The other folder's files
// stay, even one of the temporary's name.
TEST_F(WriteWholeFileTest, AFolderSwappedForALinkDuringTheWriteRedirectsNothing)
{
    const fs::path up = m_folder.Path() / "up";
    const fs::path moved = m_folder.Path() / "moved";
    const fs::path victim = m_folder.Path() / "victim";
    for (const bool fails : {false, true}) {
        for (const fs::path& folder : {up, moved, victim})
            fs::remove_all(folder);
        fs::create_directories(up / "docs");
        fs::create_directories(victim / "docs");
        Plant(victim / "docs" / "report.kvs", "victim\n");
        std::string temporary;
        const auto swapAndWrite = [&](std::ostream& out) {
            out << "saved\n";
            temporary = Names(up / "docs").at(0);
            fs::rename(up, moved);
            fs::create_directory_symlink(victim, up);
            Plant(victim / "docs" / temporary, "victim's own\n");
            if (fails)
                throw std::runtime_error("stop");
        };
        std::string reason;
        if (fails)
            EXPECT_THROW(WriteWholeFile((up / "docs" / "report.kvs").string(), swapAndWrite, reason),
                         std::runtime_error);
        else
            EXPECT_TRUE(WriteWholeFile((up / "docs" / "report.kvs").string(), swapAndWrite, reason)) << reason;
        EXPECT_EQ(Names(moved / "docs"),
                  fails ? std::vector<std::string>{} : std::vector<std::string>{"report.kvs"});
        EXPECT_EQ(ReadText(victim / "docs" / "report.kvs"), "victim\n");
        EXPECT_EQ(ReadText(victim / "docs" / temporary), "victim's own\n");
        if (!fails) {
            EXPECT_EQ(ReadText(moved / "docs" / "report.kvs"), "saved\n");
        }
    }
}

// Writes the two contents in turn over eight files of the folder until it is
// killed; says through the pipe when the first write has ended.
[[noreturn]] void WriteUntilKilled(const fs::path& folder, const std::string (&contents)[2], EFileKind kind,
                                   int ended)
{
    std::string reason;
    for (int file = 0;; ++file) {
        const bool written =
            WriteWholeFile((folder / std::to_string(file % 8)).string(), contents[file % 2], reason, kind);
        if (written && ended >= 0) {
            [[maybe_unused]] const auto sent = ::write(ended, "x", 1);
            ended = -1;
        }
    }
}

// A writer killed at any moment leaves each file it writes whole or absent,
// whether it waits for the disk (a document) or not (a result file): the
// content is renamed into place only once all of it is written. However busy
// the machine, the kill comes once a write is known to have ended, at a
// moment chosen from then on.
TEST_F(WriteWholeFileTest, AWriterKilledAtAnyMomentLeavesEachFileWholeOrAbsent)
{
    const std::string contents[2] = {std::string(300000, 'a'), std::string(200000, 'b')};
    for (const EFileKind kind : {EFileKind::Document, EFileKind::Result}) {
        for (int kill = 0; kill < 4; ++kill) {
            const fs::path folder = m_folder.Path() / ("kill_" + std::to_string(kill));
            fs::remove_all(folder);
            fs::create_directory(folder);
            int ended[2];
            ASSERT_EQ(::pipe(ended), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                WriteUntilKilled(folder, contents, kind, ended[1]);
            // The child is killed whatever happens, after at most a minute.
            pollfd ready = {ended[0], POLLIN, 0};
            const bool oneEnded = ::poll(&ready, 1, 60000) == 1;
            ::usleep(static_cast<useconds_t>(7000 * kill));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(ended[0]);
            ::close(ended[1]);
            ASSERT_TRUE(oneEnded) << "no write ended within a minute";
            int whole = 0;
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (name.find(".korvalis-") != std::string::npos)
                    continue;  // the temporary under way, left for the next write to remove
                EXPECT_EQ(ReadText(entry.path()), contents[std::stoi(name) % 2]) << name;
                ++whole;
            }
            EXPECT_GT(whole, 0) << "kill " << kill;
        }
    }
}

// A writer killed during its write leaves its temporary file; the next write
// into that folder removes it, but never the temporary of a writer that is
// still at work.
TEST_F(WriteWholeFileTest, LeftoversOfKilledWritersAreRemoved)
{
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string reason;
        WriteWholeFile((m_folder.Path() / "killed.txt").string(),
                       [&](std::ostream& out) {
                           out << "half" << std::flush;
                           [[maybe_unused]] const auto sent = ::write(started[1], "x", 1);
                           ::pause();
                       },
                       reason);
        ::_exit(0);
    }
    // The child is killed whatever happens, after at most 30 s.
    pollfd ready = {started[0], POLLIN, 0};
    const bool writing = ::poll(&ready, 1, 30000) == 1;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(started[0]);
    ::close(started[1]);
    ASSERT_TRUE(writing) << "the writer did not start";
    const std::vector<std::string> leftover = Names(m_folder.Path());
    ASSERT_EQ(leftover.size(), 1u);
    EXPECT_EQ(leftover[0].rfind("killed.txt.korvalis-", 0), 0u) << leftover[0];

    std::atomic<bool> atWork{false};
    std::atomic<bool> finish{false};
    std::string reason;
    bool written = false;
    std::thread living([&] {
        written = WriteWholeFile((m_folder.Path() / "living.txt").string(),
                                 [&](std::ostream& out) {
                                     out << "living" << std::flush;
                                     atWork = true;
                                     while (!finish)
                                         std::this_thread::yield();
                                 },
                                 reason);
    });
    while (!atWork)
        std::this_thread::yield();
    std::string other;
    EXPECT_TRUE(WriteWholeFile(m_path, "next\n", other)) << other;
    finish = true;
    living.join();
    EXPECT_TRUE(written) << reason;
    EXPECT_EQ(ReadText(m_folder.Path() / "living.txt"), "living");
    EXPECT_EQ(Names(m_folder.Path()), (std::vector<std::string>{"living.txt", "result.txt"}));
}

}  // namespace
