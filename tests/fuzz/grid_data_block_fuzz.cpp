// Feeds arbitrary bytes to the grid's data-block reader (ordinal 3303). A
// block it takes is painted, saved and read again, and must come back the
// same, so the writer and the painter see every content the reader can make.
#include <znldll.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HWND grid = [] {
        setenv("ZENDREL_DISPLAY", "headless", 0);
        GetModuleHandle(nullptr); // runs ZNLDLL's init hook, which registers the class
        return CreateWindow(znldll::GRID_CLASS, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 320, 200, 0,
                            0, 0, nullptr);
    }();
    if (!znldll::load_grid_data(grid, data, static_cast<DWORD>(size)))
        return 0;
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
    DWORD saved_size = 0;
    HGLOBAL saved = znldll::save_grid_data(grid, &saved_size, 0);
    if (!saved)
        return 0;
    const void* bytes = GlobalLock(saved);
    if (!znldll::load_grid_data(grid, bytes, saved_size))
        std::abort();
    DWORD again_size = 0;
    HGLOBAL again = znldll::save_grid_data(grid, &again_size, 0);
    if (again_size != saved_size || std::memcmp(GlobalLock(again), bytes, saved_size) != 0)
        std::abort();
    GlobalUnlock(again);
    GlobalFree(again);
    GlobalUnlock(saved);
    GlobalFree(saved);
    return 0;
}
