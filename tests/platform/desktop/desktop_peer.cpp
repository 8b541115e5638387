// The other program of the desktop tests.
//   desktop_peer serve VALUE   joins, sets its instance variable to VALUE,
//                              opens two windows of class "PeerServer" and
//                              answers peer_protocol.h until asked to quit
//   desktop_peer second VALUE  reads the instance variable of the previous
//                              instance; exits 0 when it equals VALUE
//   desktop_peer join          exits 0 when it can join the desktop, else 2
//   desktop_peer atom-name     joins and prints the name of global atom
//                              0xC000 on standard error, as GlobalGetAtomName
//                              gives it to a buffer of 300, then whether
//                              GlobalFindAtom finds it less its last character
//   desktop_peer foreign SIZE  stands for a running program of another build:
//                              maps a state file of SIZE bytes and another
//                              layout, holds it as joined programs do, and
//                              reads it until killed (a truncation of the
//                              file kills it with SIGBUS)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/clipboard_store.h"
#include "desktop/instance_data.h"
#include "desktop/messages.h"
#include "desktop/shared_state.h"
#include "desktop/window_registry.h"
#include "peer_protocol.h"
#include "test_windows.h"
#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/desktop.h"
#include "win/kernel_memory.h"

namespace desktop = platform::desktop;

namespace {
uint32_t s_instance_value = 0;
bool s_is_done = false;
int s_broadcasts = 0;

LRESULT touch_block(HGLOBAL block, LPARAM value)
{
    auto* p = static_cast<uint32_t*>(GlobalLock(block));
    if (!p)
        return -1;
    LRESULT seen = static_cast<LRESULT>(p[0]);
    p[1] = static_cast<uint32_t>(value);
    GlobalUnlock(block);
    return seen;
}

LRESULT grow_block(HGLOBAL block, LPARAM value)
{
    if (!GlobalReAlloc(block, 200000, GMEM_MOVEABLE))
        return 0;
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    if (!p)
        return 0;
    p[150000] = static_cast<uint8_t>(value);
    GlobalUnlock(block);
    return 1;
}

HGLOBAL text_block(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 64);
    if (auto* p = static_cast<char*>(GlobalLock(block))) {
        std::strcpy(p, text);
        GlobalUnlock(block);
    }
    return block;
}

LRESULT atom_reply(ATOM atom)
{
    char name[256];
    if (!GlobalGetAtomName(atom, name, sizeof name))
        return 0;
    GlobalDeleteAtom(atom);
    return GlobalAddAtom((std::string(name) + " reply").c_str());
}

LRESULT register_format(ATOM atom)
{
    char name[256];
    return GlobalGetAtomName(atom, name, sizeof name) ? RegisterClipboardFormat(name) : 0;
}

LRESULT set_clipboard(HWND hwnd)
{
    if (!desktop::clipboard_open(hwnd) || !desktop::clipboard_empty())
        return 0;
    bool is_set = desktop::clipboard_set(1, text_block("from peer"));
    desktop::clipboard_close();
    return is_set;
}

LRESULT send_later(WPARAM value)
{
    HWND test = desktop::find_top_level_window("DesktopTest", nullptr);
    LRESULT result = 0;
    if (desktop::send_message(test, peer::echo, value, 3, &result) != desktop::SendStatus::Replied)
        result = -1;
    desktop::post_message(test, peer::posted_reply, 0, result);
    return 0;
}

LRESULT serve(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    switch (msg) {
    case peer::echo: return wparam * 2 + lparam;
    case peer::call_back:
        if (desktop::send_message(wparam, peer::echo, 21, lparam, &result) != desktop::SendStatus::Replied)
            return -1;
        return result + 1000;
    case peer::post_back: return desktop::post_message(wparam, peer::posted_reply, 7, lparam);
    case peer::touch_block: return touch_block(wparam, lparam);
    case peer::atom_reply: return atom_reply(wparam);
    case peer::hang:
        for (;;)
            pause();
    case peer::set_clipboard: return set_clipboard(hwnd);
    case peer::quit: s_is_done = true; return 0;
    case peer::new_block: return text_block("peer block");
    case peer::grow_block: return grow_block(wparam, lparam);
    case peer::hold_clipboard: return desktop::clipboard_open(hwnd);
    case peer::count_broadcast: return ++s_broadcasts;
    case peer::broadcast_count: return s_broadcasts;
    case peer::send_later: return send_later(wparam);
    case peer::die: _exit(3);
    case peer::register_format: return register_format(wparam);
    }
    return 0;
}

int run_server()
{
    if (desktop::previous_instance() != 0)
        return 3; // the tests start one serving peer at a time
    if (!test_windows::create("PeerServer", "Peer Server", serve) ||
        !test_windows::create("PeerServer", "Peer Second", serve))
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    while (!s_is_done)
        test_windows::run_until([] { return s_is_done; }, 1000);
    return 0;
}

int run_second(uint32_t expected)
{
    if (!desktop::join())
        return 2;
    HINSTANCE previous = desktop::previous_instance();
    int n = GetInstanceData(previous, reinterpret_cast<BYTE*>(&s_instance_value), sizeof s_instance_value);
    if (n != sizeof s_instance_value || s_instance_value != expected) {
        std::fprintf(stderr, "previous %04x, copied %d, value %08x\n", previous, n, s_instance_value);
        return 1;
    }
    return 0;
}
} // namespace

int run_foreign(size_t size)
{
    std::string path = std::string(std::getenv("ZENDREL_DESKTOP")) + "/state";
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        return 2;
    auto* bytes = static_cast<volatile uint8_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (bytes == MAP_FAILED)
        return 2;
    std::memcpy(const_cast<uint8_t*>(bytes), "ZDESKTOP\x63", 9); // a version of its own
    struct flock hold {};
    hold.l_type = F_RDLCK;
    hold.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &hold) != 0)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (unsigned sum = 0;; sum += bytes[size - 1]) {
        usleep(1000);
    }
}

int print_first_atom_name()
{
    if (!desktop::join())
        return 2;
    char name[300];
    UINT n = GlobalGetAtomName(0xC000, name, sizeof name);
    std::fprintf(stderr, "%u %s\n", n, name);
    name[n > 0 ? n - 1 : 0] = '\0';
    std::fprintf(stderr, "found %d\n", GlobalFindAtom(name) != 0);
    return 0;
}

int main(int argc, char** argv)
{
    std::string role = argc > 1 ? argv[1] : "";
    uint32_t value = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0)) : 0;
    if (role == "serve") {
        s_instance_value = value;
        return run_server();
    }
    if (role == "second")
        return run_second(value);
    if (role == "join")
        return desktop::join() ? 0 : 2;
    if (role == "atom-name")
        return print_first_atom_name();
    if (role == "foreign")
        return run_foreign(value);
    return 64;
}
