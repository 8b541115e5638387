// Joining the desktop: the private directory and recovery of a stale one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "desktop/global_atoms.h"
#include "desktop/shared_state.h"
#include "desktop/window_registry.h"
#include "peer_process.h"
#include "support/temp_dir.h"

namespace desktop = platform::desktop;
using testing_support::PeerProcess;
using testing_support::TempDir;

TEST(DesktopJoin, RefusesADirectoryThatIsNotPrivate)
{
    TempDir dir;
    std::string open_dir = dir.file("open");
    mkdir(open_dir.c_str(), 0755);
    chmod(open_dir.c_str(), 0755);
    std::string private_dir = dir.file("private");
    mkdir(private_dir.c_str(), 0700);
    std::string link = dir.file("link");
    symlink(private_dir.c_str(), link.c_str());
    std::string file = dir.file("file");
    std::ofstream(file) << "x";
    // Inside a directory that every user may write and that is not sticky,
    // anyone could put a directory of theirs in the checked one's place;
    // in a sticky one (as /tmp) nobody can.
    std::string everybodys = dir.file("everybodys");
    mkdir(everybodys.c_str(), 0777);
    chmod(everybodys.c_str(), 0777);
    mkdir((everybodys + "/deeper").c_str(), 0755);
    // A link leads to a directory whose parents are not the link's.
    std::string to_deeper = dir.file("to-deeper");
    symlink((everybodys + "/deeper").c_str(), to_deeper.c_str());
    std::string sticky = dir.file("sticky");
    mkdir(sticky.c_str(), 0777);
    chmod(sticky.c_str(), 01777);
    const struct { const char* name; std::string path; int expected; } cases[] = {
        {"open to others", open_dir, 2},
        {"inside a directory every user may change", everybodys + "/desktop", 2},
        {"below a directory every user may change", everybodys + "/deeper/desktop", 2},
        {"below a directory every user may change, through a link", to_deeper + "/desktop", 2},
        {"inside a sticky directory", sticky + "/desktop", 0},
        {"a link", link, 2},
        {"a file", file, 2},
        {"too deep for a socket", dir.file(std::string(120, 'd')), 2},
        {"missing, made", dir.file("fresh"), 0},
        {"private", private_dir, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PeerProcess({"join"}, false, {"ZENDREL_DESKTOP=" + c.path}).wait_exit(), c.expected);
    }
    struct stat st {};
    ASSERT_EQ(stat(dir.file("fresh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Inside another user's directory: that user may rename anything in it.
    std::string theirs = dir.file("theirs");
    mkdir(theirs.c_str(), 0755);
    if (chown(theirs.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving a directory to another user takes root";
    EXPECT_EQ(PeerProcess({"join"}, false, {"ZENDREL_DESKTOP=" + theirs + "/desktop"}).wait_exit(), 2);
}

TEST(DesktopJoin, RecoversTheDesktopOfACrashedRun)
{
    // A program that crashed leaves its slot, windows and socket behind.
    {
        PeerProcess crashed({"serve", "1"}, true);
        ASSERT_TRUE(crashed.is_running());
        crashed.kill_now();
    }
    ASSERT_TRUE(desktop::join());
    EXPECT_EQ(desktop::find_top_level_window("PeerServer", nullptr), 0);
    int programs = 0;
    {
        desktop::StateLock lock;
        for (const desktop::ProgramSlot& p : desktop::state().programs)
            programs += p.pid != 0;
    }
    EXPECT_EQ(programs, 1);
    // Only this program's socket is left in the directory.
    std::vector<std::string> sockets;
    for (const auto& e : std::filesystem::directory_iterator(desktop::directory()))
        if (e.path().filename().string()[0] == 's' && e.path().filename() != "state")
            sockets.push_back(e.path().filename());
    EXPECT_EQ(sockets, std::vector<std::string> {"s" + std::to_string(desktop::own_slot())});
}

TEST(DesktopJoin, RebuildsAStateFileOfAnotherLayoutOnlyWhenNobodyHoldsIt)
{
    TempDir dir;
    std::string desk = dir.file("desktop");
    mkdir(desk.c_str(), 0700);
    std::vector<std::string> env {"ZENDREL_DESKTOP=" + desk};
    std::string state = desk + "/state";
    auto size_of_state = [&] { return std::filesystem::file_size(state); };

    // Left by an earlier build, with nobody running: rebuilt.
    std::ofstream(state) << "not a desktop";
    EXPECT_EQ(PeerProcess({"join"}, false, env).wait_exit(), 0);
    EXPECT_EQ(size_of_state(), sizeof(desktop::DesktopState));

    // Mapped by a running program of another build: left alone, and the
    // joining program says why it cannot join.
    {
        PeerProcess foreign({"foreign", "4194304"}, true, env); // larger than ours
        ASSERT_TRUE(foreign.is_running());
        EXPECT_EQ(PeerProcess({"join"}, false, env).wait_exit(), 2);
        EXPECT_EQ(size_of_state(), 4194304u);
        usleep(300000); // a program killed by SIGBUS under the sanitizers takes a while to end
        EXPECT_EQ(waitpid(foreign.pid(), nullptr, WNOHANG), 0) << "the other build's program still runs";
    }
    EXPECT_EQ(PeerProcess({"join"}, false, env).wait_exit(), 0) << "once it has ended";
    EXPECT_EQ(size_of_state(), sizeof(desktop::DesktopState));
}

namespace {

std::vector<char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

desktop::DesktopState& as_state(std::vector<char>& bytes) { return *reinterpret_cast<desktop::DesktopState*>(bytes.data()); }

// A desktop in dir that one program has joined and left: the environment
// that gives it to the test's programs, and its state file.
struct JoinedDesktop {
    std::string directory;
    std::vector<std::string> env;
    std::string state;
};

JoinedDesktop joined_desktop(const TempDir& dir)
{
    JoinedDesktop desk{dir.file("desktop"), {"ZENDREL_DESKTOP=" + dir.file("desktop")}, dir.file("desktop") + "/state"};
    mkdir(desk.directory.c_str(), 0700);
    EXPECT_EQ(PeerProcess({"join"}, false, desk.env).wait_exit(), 0);
    return desk;
}

void write_file(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the program's standard error gets while it runs: the test's own is
// handed down to the programs it starts.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::string& path)
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StandardErrorToFile()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }

private:
    int m_saved;
};

} // namespace

// A state file whose counts, indexes, owners or texts lie outside its
// layout is damaged: the program that finds it keeps it aside under a name
// of its own, says so on standard error and makes a fresh desktop, instead
// of reading or writing outside the state (a dead program's clipboard of
// 65,535 formats crashed the next program that reaped it).
TEST(DesktopJoin, SetsADamagedStateFileAsideAndMakesAFreshDesktop)
{
    const struct {
        const char* name;
        void (*damage)(desktop::DesktopState&);
        const char* what;
    } cases[] = {
        {"clipboard of a dead program with 65535 formats",
         [](desktop::DesktopState& st) {
             st.programs[3].pid = 0x7FFFFFF0; // no such process: reaped at the next join
             st.clipboard.owner = 4;
             st.clipboard.format_count = 0xFFFF;
         },
         "the clipboard"},
        {"clipboard data that is no block",
         [](desktop::DesktopState& st) {
             st.clipboard.format_count = 1;
             st.clipboard.formats[0] = {1, 0x1234};
         },
         "the data of a clipboard format"},
        {"window of slot 199", [](desktop::DesktopState& st) { st.windows[0] = {0x1234, 200, 1, 1, "C", "T", 0, {}, 0, 0}; },
         "a window entry"},
        {"window-range owner", [](desktop::DesktopState& st) { st.window_range_owner[7] = 33; },
         "the owner of a window-handle range"},
        {"tile of no block",
         [](desktop::DesktopState& st) {
             st.blocks[5].kind = desktop::SelectorKind::Tile;
             st.blocks[5].base = desktop::first_shared_selector + 9;
             st.blocks[5].tile_index = 1;
         },
         "a tile of a shareable block"},
        {"block larger than its file",
         [](desktop::DesktopState& st) {
             st.blocks[2].kind = desktop::SelectorKind::Block;
             st.blocks[2].size = 70000;
             st.blocks[2].file_size = 4096;
         },
         "the size of a shareable block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto [desk, env, state] = joined_desktop(dir);
        std::vector<char> bytes = file_bytes(state);
        ASSERT_EQ(bytes.size(), sizeof(desktop::DesktopState));
        std::string what;
        ASSERT_TRUE(desktop::state_is_consistent(as_state(bytes), &what)) << what;
        c.damage(as_state(bytes));
        EXPECT_FALSE(desktop::state_is_consistent(as_state(bytes), &what));
        EXPECT_EQ(what, c.what);
        write_file(state, bytes);

        int status;
        {
            StandardErrorToFile errors(dir.file("errors"));
            status = PeerProcess({"join"}, false, env).wait_exit();
        }
        EXPECT_EQ(status, 0);
        std::vector<char> said = file_bytes(dir.file("errors"));
        EXPECT_NE(std::string(said.begin(), said.end()).find("the state file is damaged (" + what + ")"),
                  std::string::npos);
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(desk))
            if (e.path().filename().string().rfind("damaged-state.", 0) == 0)
                kept.push_back(e.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(file_bytes(kept[0]), bytes) << "the damaged file is kept as it was";
        std::vector<char> fresh = file_bytes(state);
        ASSERT_EQ(fresh.size(), sizeof(desktop::DesktopState));
        EXPECT_TRUE(desktop::state_is_consistent(as_state(fresh), &what)) << what;
        EXPECT_EQ(PeerProcess({"join"}, false, env).wait_exit(), 0) << "the fresh desktop takes the next program";
    }
}

// An atom's name is read within its field: one that fills the field without
// its end is no damage (the join's check leaves the atom table alone), and
// reads as the field cut to a name's length, never with the bytes after it.
TEST(DesktopJoin, AnAtomNameThatFillsItsFieldIsReadWithinIt)
{
    TempDir dir;
    auto [desk, env, state] = joined_desktop(dir);
    std::vector<char> bytes = file_bytes(state);
    ASSERT_EQ(bytes.size(), sizeof(desktop::DesktopState));
    desktop::AtomEntry& first = as_state(bytes).atoms[0];
    first.total = 1;
    std::memset(first.name, 'a', sizeof first.name);
    as_state(bytes).atoms[1].total = 0x62626262; // "bbbb" right after the name
    write_file(state, bytes);

    {
        StandardErrorToFile errors(dir.file("errors"));
        EXPECT_EQ(PeerProcess({"atom-name"}, false, env).wait_exit(), 0);
    }
    std::vector<char> said = file_bytes(dir.file("errors"));
    // A name is at most 255 characters, as the table never holds a longer one.
    EXPECT_EQ(std::string(said.begin(), said.end()), "255 " + std::string(255, 'a') + "\nfound 0\n");
    EXPECT_EQ(file_bytes(state).size(), bytes.size());
    for (const auto& e : std::filesystem::directory_iterator(desk))
        EXPECT_NE(e.path().filename().string().rfind("damaged-state.", 0), 0u) << "the state is not set aside";
}
