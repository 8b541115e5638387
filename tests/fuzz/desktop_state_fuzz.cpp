// Feeds arbitrary damage to the desktop's state file. Each input is a list
// of patches (a 32-bit offset into the state, a length byte, that many
// bytes) laid over a state file that a program of this build made; a
// program then joins the desktop and uses what the state holds: it reaps
// the programs found dead, opens, fills and empties the clipboard, adds and
// finds atoms, lists the windows and allocates a shareable block. That
// program runs as a child process, in a desktop directory of its own, so
// each input meets a fresh join; its crash is this target's crash.
#include "desktop/clipboard_store.h"
#include "desktop/shared_blocks.h"
#include "desktop/shared_state.h"
#include "desktop/window_registry.h"

#include "support/temp_dir.h"

#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace desktop = platform::desktop;

namespace {

// Joins the desktop and uses what its state holds; never returns.
[[noreturn]] void use_desktop(const std::string& directory)
{
    setenv("ZENDREL_DESKTOP", directory.c_str(), 1);
    // The child ends as a program does, leaving the desktop at exit; then
    // this handler, made before the join's, ends it before the handler the
    // fuzzer made in the parent would take the exit for the target's.
    std::atexit([] { _exit(0); });
    if (!desktop::join())
        _exit(0);
    desktop::top_level_windows();
    desktop::find_top_level_window("Fuzz", nullptr);
    ATOM atom = GlobalAddAtom("fuzz");
    GlobalFindAtom("fuzz");
    GlobalDeleteAtom(atom);
    if (desktop::clipboard_open(0)) {
        for (UINT format = desktop::clipboard_next_format(0); format; format = desktop::clipboard_next_format(format))
            desktop::clipboard_data(format);
        desktop::clipboard_empty();
        desktop::clipboard_set(CF_TEXT, desktop::shared_block_alloc(GMEM_MOVEABLE, 100));
        desktop::clipboard_close();
    }
    HGLOBAL block = desktop::shared_block_alloc(GMEM_MOVEABLE, 70000);
    if (void* p = desktop::shared_block_lock(block))
        std::memset(p, 1, 70000);
    std::exit(0); // ends as a program does: it leaves the desktop
}

// The state file a program of this build makes on a fresh desktop.
const std::vector<char>& template_state()
{
    static std::vector<char> bytes = [] {
        testing_support::TempDir directory;
        pid_t child = fork();
        if (child == 0) {
            setenv("ZENDREL_DESKTOP", directory.path().c_str(), 1);
            _exit(desktop::join() ? 0 : 1);
        }
        waitpid(child, nullptr, 0);
        std::ifstream in(directory.file("state"), std::ios::binary);
        std::vector<char> state(sizeof(desktop::DesktopState));
        in.read(state.data(), static_cast<std::streamsize>(state.size()));
        return state;
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> state = template_state();
    for (size_t at = 0; at + 5 <= size;) {
        uint32_t offset;
        std::memcpy(&offset, data + at, 4);
        size_t length = data[at + 4];
        at += 5;
        offset %= static_cast<uint32_t>(state.size());
        for (size_t k = 0; k < length && at < size && offset + k < state.size(); ++k)
            state[offset + k] = static_cast<char>(data[at++]);
    }
    testing_support::TempDir directory;
    std::ofstream(directory.file("state"), std::ios::binary)
        .write(state.data(), static_cast<std::streamsize>(state.size()));
    pid_t child = fork();
    if (child == 0)
        use_desktop(directory.path());
    int status = 0;
    waitpid(child, &status, 0);
    // A signal, or a sanitizer's report (which ends the child with 1).
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort(); // the program that joined crashed
    return 0;
}
