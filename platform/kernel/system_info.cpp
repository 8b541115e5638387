// GetTickCount, GetVersion and GetDOSEnvironment.
#include <chrono>
#include <cstring>
#include <string>

#include "win/kernel_memory.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"

extern char** environ;

namespace {

// Taken when the layer is loaded, which is when the program starts.
const std::chrono::steady_clock::time_point s_program_start = std::chrono::steady_clock::now();

constexpr WORD windows_version = MAKEWORD(3, 10);
constexpr WORD dos_version = MAKEWORD(0, 5);

// The environment block, or nullptr when no global block could be had.
LPSTR make_environment_block()
{
    std::string block;
    for (char** entry = environ; entry && *entry; ++entry) {
        block += utf8_to_ansi(*entry);
        block += '\0';
    }
    block += '\0';
    HGLOBAL handle = GlobalAlloc(GMEM_FIXED, static_cast<DWORD>(block.size()));
    auto* bytes = static_cast<LPSTR>(GlobalLock(handle));
    if (!bytes) {
        GlobalFree(handle);
        return nullptr;
    }
    std::memcpy(bytes, block.data(), block.size());
    return bytes;
}

} // namespace

DWORD WINAPI GetTickCount()
{
    auto elapsed = std::chrono::steady_clock::now() - s_program_start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD WINAPI GetVersion() { return static_cast<DWORD>(MAKELONG(windows_version, dos_version)); }

LPSTR WINAPI GetDOSEnvironment()
{
    static LPSTR s_block = make_environment_block();
    return s_block;
}
