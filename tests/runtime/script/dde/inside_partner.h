// A DDE partner inside the test program, whose handles the tests can see,
// and the pictures it serves.
#pragma once

#include "win/atoms.h"
#include "win/dde.h"
#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <cstring>
#include <string>

// A partner in this program: it answers initiates for "Inside", answers
// each request with the prepared data block, and refuses each poke,
// keeping the block it was handed.
struct InsidePartner {
    HWND window = 0;
    HGLOBAL reply = 0;       // the data block the next request gets
    HGLOBAL poked = 0;       // the block of the last poke
    UINT requested_format = 0;  // of the last request
};
inline InsidePartner s_inside;

inline LRESULT CALLBACK InsidePartnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    HWND client = static_cast<HWND>(wparam);
    switch (msg) {
    case WM_DDE_INITIATE: {
        char name[64] = "";
        GlobalGetAtomName(dde_low(lparam), name, sizeof name);
        if (lstrcmpi(name, "Inside") == 0)
            SendMessage(client, WM_DDE_ACK, hwnd, dde_lparam(GlobalAddAtom("Inside"), GlobalAddAtom("System")));
        return 0;
    }
    case WM_DDE_REQUEST:
        s_inside.requested_format = dde_low(lparam);
        PostMessage(client, WM_DDE_DATA, hwnd, dde_lparam(s_inside.reply, dde_high(lparam)));
        return 0;
    case WM_DDE_POKE:
        s_inside.poked = dde_low(lparam);
        PostMessage(client, WM_DDE_ACK, hwnd, dde_lparam(dde_ack_status(false), dde_high(lparam)));
        return 0;
    case WM_DDE_TERMINATE: PostMessage(client, WM_DDE_TERMINATE, hwnd, 0); return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

inline HWND open_inside_partner()
{
    static const bool is_registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = InsidePartnerProc;
        wc.lpszClassName = "InsidePartner";
        return RegisterClass(&wc) != 0;
    }();
    // One partner at a time: an earlier test's partner would answer the
    // initiate too, and a second answer is told in a message box.
    char class_name[32] = "";
    if (IsWindow(s_inside.window) && GetClassName(s_inside.window, class_name, sizeof class_name) > 0
        && lstrcmp(class_name, "InsidePartner") == 0)
        DestroyWindow(s_inside.window);
    s_inside = {};
    if (is_registered)
        s_inside.window = CreateWindow("InsidePartner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, GetModuleHandle(nullptr), nullptr);
    return s_inside.window;
}

// A DDEDATA block whose value is a handle.
inline HGLOBAL data_with_handle(WORD flags, UINT format, HANDLE value)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DDE_BLOCK_HEADER_SIZE + sizeof value);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    DDEADVISE head{flags, static_cast<int16_t>(format)};
    std::memcpy(bytes, &head, sizeof head);
    std::memcpy(bytes + DDE_BLOCK_HEADER_SIZE, &value, sizeof value);
    GlobalUnlock(block);
    return block;
}

inline HBITMAP red_bitmap()
{
    HDC screen = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 3);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 4, 3};
    FillRect(dc, &all, red);
    DeleteObject(red);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(0, screen);
    return bitmap;
}

inline COLORREF pixel_of(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

// A DDEDATA block of a text.
inline HGLOBAL text_data_block(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, DDE_BLOCK_HEADER_SIZE + text.size() + 1);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    DDEADVISE head{DDE_FRESPONSE | DDE_FRELEASE, CF_TEXT};
    std::memcpy(bytes, &head, sizeof head);
    std::memcpy(bytes + DDE_BLOCK_HEADER_SIZE, text.data(), text.size());
    GlobalUnlock(block);
    return block;
}
