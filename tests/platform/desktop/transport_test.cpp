// The checks on connections from other processes: a peer that claims a slot
// it does not hold, or sends what is not a packet, is cut off.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "desktop/messages.h"
#include "desktop/shared_state.h"

namespace desktop = platform::desktop;

namespace {
// In a child: connects to the socket at path, sends the bytes, and exits 0
// when the other end then closes the connection within two seconds.
[[noreturn]] void expect_cut_off(const std::string& path, const void* bytes, size_t size)
{
    int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || send(fd, bytes, size, 0) < 0)
        _exit(2);
    pollfd p {fd, POLLIN, 0};
    char buffer[64];
    _exit(poll(&p, 1, 2000) == 1 && recv(fd, buffer, sizeof buffer, 0) == 0 ? 0 : 1);
}

int run_child_against_own_socket(const void* bytes, size_t size)
{
    std::string path = desktop::directory() + "/s" + std::to_string(desktop::own_slot());
    pid_t child = fork();
    if (child == 0)
        expect_cut_off(path, bytes, size);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
        desktop::wait_for_messages(10);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(Transport, CutsOffForgedHellosAndMalformedPackets)
{
    ASSERT_TRUE(desktop::join());
    const desktop::ProgramSlot& self = desktop::state().programs[desktop::own_slot()];
#pragma pack(push, 1)
    struct {
        uint16_t kind, reserved;
        uint32_t serial;
        uint32_t slot;
        int32_t pid;
        uint64_t start_time;
    } hello {1, 0, 0, desktop::own_slot(), self.pid, self.start_time};
#pragma pack(pop)
    // Claims this program's own slot and pid from another process.
    EXPECT_EQ(run_child_against_own_socket(&hello, sizeof hello), 0);
    const uint8_t too_short[3] = {3, 0, 0};
    EXPECT_EQ(run_child_against_own_socket(too_short, sizeof too_short), 0);
    const uint8_t send_before_hello[20] = {3};
    EXPECT_EQ(run_child_against_own_socket(send_before_hello, sizeof send_before_hello), 0);
}
