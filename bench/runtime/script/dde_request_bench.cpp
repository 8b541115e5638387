// A DDE request of a block of 100 by 100 cells from the test spreadsheet
// server, against a bare SendMessage round trip to the same server program,
// measured side by side in one run: "ratio" is the request's time over the
// round trip's, "requests_per_s" the requests a second, and "cell_ratio"
// the same for a request of one cell, where the exchange itself dominates.
//
// The server runs as a program of its own on a private desktop; the client
// is the runtime's DDE client, whose waits sleep in the message loop until
// the server's answer arrives.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "script/script.h"
#include "support/bench_files.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/user.h"

extern char** environ;

namespace {

constexpr int sheet_size = 100;
constexpr char block_item[] = "R1C1:R100C100";

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

// The desktop's shared blocks are files: the benchmark keeps them in memory
// (/dev/shm) where it can, as a desktop under $XDG_RUNTIME_DIR is.
std::string bench_directory()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
}

struct Peer {
    pid_t pid = -1;
    HWND server = 0;  // the server's main window
    HWND sheet = 0;   // the conversation on the sheet
    std::string dir;
};

std::string write_sheet(const std::string& dir)
{
    std::ofstream out(dir + "/block.xls");
    for (int row = 1; row <= sheet_size; ++row) {
        for (int column = 1; column <= sheet_size; ++column)
            out << (column > 1 ? "\t" : "") << row * 1000 + column;
        out << "\r\n";
    }
    return bench_support::dos_path_of(dir + "/block.xls");
}

HWND open_conversations(const std::string& sheet)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "DdeBenchParent";
    HWND parent = RegisterClass(&wc) ? CreateWindow("DdeBenchParent", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr) : 0;
    if (!parent || !ensure_dde_system_window(parent))
        return 0;
    char topic[128] = "System";
    HWND system = dde_initiate("Excel", topic);
    std::string open = "[OPEN(\"" + sheet + "\",0)]";
    if (!system || !dde_execute(system, open.c_str()))
        return 0;
    dde_terminate_and_destroy(system);
    std::strncpy(topic, sheet.c_str(), sizeof topic - 1);
    return dde_initiate("Excel", topic);
}

const Peer& peer()
{
    static Peer p = [] {
        Peer made;
        made.dir = bench_directory() + "/zendrel-bench-dde-" + std::to_string(getpid());
        std::filesystem::create_directories(made.dir);
        setenv("ZENDREL_DESKTOP", (made.dir + "/desktop").c_str(), 1);
        std::string sheet = write_sheet(made.dir);
        std::string program = bench_support::program_directory() + "/excel";
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&made.pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            made.pid = -1;
        for (int tries = 0; tries < 500 && made.pid > 0 && !made.server; ++tries) {
            made.server = FindWindow("ZendrelDdeServer", "Excel");
            if (!made.server)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (made.server)
            made.sheet = open_conversations(sheet);
        std::atexit([] {
            if (peer().pid > 0) {
                kill(peer().pid, SIGKILL);
                waitpid(peer().pid, nullptr, 0);
            }
            std::error_code ignored;
            std::filesystem::remove_all(peer().dir, ignored);
        });
        return made;
    }();
    return p;
}

} // namespace

// One request of the whole block, one of a single cell (which shows the
// cost of the exchange itself), and one bare round trip per iteration.
static void BM_DdeRequestOfACellBlock(benchmark::State& state)
{
    const Peer& p = peer();
    if (!p.sheet) {
        state.SkipWithError("the spreadsheet server did not answer");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration block_time{}, cell_time{}, send_time{};
    size_t bytes = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        HGLOBAL block = dde_request_data(p.sheet, block_item, CF_TEXT);
        auto t1 = clock::now();
        HGLOBAL cell = dde_request_data(p.sheet, "R1C1", CF_TEXT);
        auto t2 = clock::now();
        LRESULT answer = SendMessage(p.server, WM_NULL, 0, 0);
        auto t3 = clock::now();
        benchmark::DoNotOptimize(answer);
        if (!block || !cell) {
            state.SkipWithError("the request was refused");
            return;
        }
        bytes += GlobalSize(block);
        GlobalFree(block);
        GlobalFree(cell);
        block_time += t1 - t0;
        cell_time += t2 - t1;
        send_time += t3 - t2;
    }
    auto us = [&](clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations()); };
    double block_us = us(block_time), cell_us = us(cell_time), send_us = us(send_time);
    state.counters["requests_per_s"] = block_us > 0 ? 1e6 / block_us : 0;
    state.counters["request_us"] = block_us;
    state.counters["cell_request_us"] = cell_us;
    state.counters["send_us"] = send_us;
    state.counters["ratio"] = send_us > 0 ? block_us / send_us : 0;
    state.counters["cell_ratio"] = send_us > 0 ? cell_us / send_us : 0;
    state.counters["block_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DdeRequestOfACellBlock);
