// Joining the desktop: the private directory and recovery of a stale one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
    const struct { const char* name; std::string path; int expected; } cases[] = {
        {"open to others", open_dir, 2},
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
