// A SendMessage round trip to a window of another program (through the
// window manager and the desktop), against a bare Unix-socket ping-pong between the same two
// processes, measured side by side in one run: the "ratio" counter is the
// round trip's time over the ping-pong's.
//
// The other program is a child process with an echo window and a message
// loop that answers both the desktop and its end of a socket pair. Both
// processes run on one processor, so each round trip, of either kind, hands
// the processor from one to the other and back.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "user/message_wait.h"
#include "win/user.h"

namespace {
constexpr UINT echo_message = 0x0401;

LRESULT CALLBACK EchoProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    return msg == echo_message ? wparam + lparam : DefWindowProc(hwnd, msg, wparam, lparam);
}

void echo_byte(int fd, void*)
{
    char byte = 0;
    if (read(fd, &byte, 1) != 1 || write(fd, &byte, 1) != 1)
        _exit(0);
}

// The other program: a window of class "BenchEcho" and its message loop,
// which also answers the socket pair from the loop's wait.
[[noreturn]] void serve(int pair_fd)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = EchoProc;
    wc.lpszClassName = "BenchEcho";
    if (!RegisterClass(&wc) || !CreateWindow("BenchEcho", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr))
        _exit(2);
    platform::add_wait_descriptor(pair_fd, echo_byte, nullptr);
    MSG m;
    while (GetMessage(&m, 0, 0, 0))
        DispatchMessage(&m);
    _exit(0);
}

struct Peer {
    pid_t pid = -1;
    int pair_fd = -1;
    HWND window = 0;
};

const Peer& peer()
{
    static Peer p = [] {
        Peer made;
        std::string dir = "/tmp/zendrel-bench-desktop-" + std::to_string(getpid());
        setenv("ZENDREL_DESKTOP", dir.c_str(), 1);
        int fds[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds);
        // The child inherits the benchmark's processor.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        made.pid = fork();
        if (made.pid == 0) {
            close(fds[0]);
            serve(fds[1]);
        }
        close(fds[1]);
        made.pair_fd = fds[0];
        for (int tries = 0; tries < 500 && !made.window; ++tries) {
            made.window = FindWindow("BenchEcho", nullptr);
            if (!made.window)
                usleep(10000);
        }
        std::atexit([] {
            kill(peer().pid, SIGKILL);
            waitpid(peer().pid, nullptr, 0);
            std::error_code ignored;
            std::filesystem::remove_all(std::getenv("ZENDREL_DESKTOP"), ignored);
        });
        return made;
    }();
    return p;
}
} // namespace

static void BM_CrossProgramSendMessage(benchmark::State& state)
{
    const Peer& p = peer();
    if (!p.window) {
        state.SkipWithError("the echo program did not come up");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration send_time {}, ping_time {};
    for (auto _ : state) {
        auto t0 = clock::now();
        LRESULT result = SendMessage(p.window, echo_message, 1, 2);
        auto t1 = clock::now();
        char byte = 'x';
        if (write(p.pair_fd, &byte, 1) != 1 || read(p.pair_fd, &byte, 1) != 1)
            state.SkipWithError("ping-pong failed");
        auto t2 = clock::now();
        benchmark::DoNotOptimize(result);
        send_time += t1 - t0;
        ping_time += t2 - t1;
    }
    double sends = std::chrono::duration<double, std::micro>(send_time).count();
    double pings = std::chrono::duration<double, std::micro>(ping_time).count();
    auto n = static_cast<double>(state.iterations());
    state.counters["send_us"] = sends / n;
    state.counters["ping_pong_us"] = pings / n;
    state.counters["ratio"] = pings > 0 ? sends / pings : 0;
}
BENCHMARK(BM_CrossProgramSendMessage);
