// An MDI frame for tests: a "TestFrame" top-level window with a menu bar
// (File, Window) whose "MDIClient" child lists its children in the Window
// popup from id 100, and "TestDoc" children. Every message a child gets is
// logged; the frame and children pass the rest to DefFrameProc and
// DefMDIChildProc.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/message_log.h"
#include "windows.h"

namespace mdi_tests {

using user_tests::LoggedMessage;

// The messages of every child.
inline std::vector<LoggedMessage>& child_log() { return user_tests::message_log(); }

inline HWND& frame_client()
{
    static HWND s_client = 0;
    return s_client;
}

inline LRESULT CALLBACK TestFrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefFrameProc(hwnd, frame_client(), message, wparam, lparam);
}

// The MDICREATESTRUCT lParam that the last child found in its WM_CREATE.
inline LPARAM& created_with()
{
    static LPARAM s_value = 0;
    return s_value;
}

inline LRESULT CALLBACK TestDocProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    child_log().push_back({hwnd, message, wparam, lparam});
    if (message == WM_CREATE) {
        const auto* cs = static_cast<const CREATESTRUCT*>(lparam_to_pointer(lparam));
        const auto* mcs = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        created_with() = mcs ? mcs->lParam : -1;
    }
    return DefMDIChildProc(hwnd, message, wparam, lparam);
}

inline constexpr UINT first_child_id = 100;

struct MdiFrame {
    HWND frame = 0;
    HWND client = 0;
    HMENU bar = 0;
    HMENU window_menu = 0;

    // A frame of 640 x 480 at (10, 10) with its client.
    explicit MdiFrame(DWORD client_style = 0)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = TestFrameProc;
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "TestFrame";
        RegisterClass(&wc);
        wc.lpfnWndProc = TestDocProc;
        wc.lpszClassName = "TestDoc";
        RegisterClass(&wc);
        bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 1, "&Open");
        AppendMenu(bar, MF_POPUP, file, "&File");
        window_menu = CreatePopupMenu();
        AppendMenu(window_menu, MF_STRING, 2, "&Cascade");
        AppendMenu(window_menu, MF_STRING, 3, "&Tile");
        AppendMenu(bar, MF_POPUP, window_menu, "&Window");
        frame = CreateWindow("TestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, 640, 480, 0, bar, 0,
                             nullptr);
        CLIENTCREATESTRUCT ccs{window_menu, first_child_id};
        client = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | client_style,
                              0, 0, 0, 0, frame, 0, 0, &ccs);
        frame_client() = client;
        ShowWindow(frame, SW_SHOWNORMAL);
        ShowWindow(client, SW_SHOW);
        RECT r;
        GetClientRect(frame, &r);
        MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
        child_log().clear();
    }
    ~MdiFrame()
    {
        DestroyWindow(frame);
        frame_client() = 0;
    }
    MdiFrame(const MdiFrame&) = delete;
    MdiFrame& operator=(const MdiFrame&) = delete;

    // A child through WM_MDICREATE; CW_USEDEFAULT places it when x is.
    HWND create(const char* title, int x = CW_USEDEFAULT, int y = 0, int cx = CW_USEDEFAULT, int cy = 0,
                LONG style = 0) const
    {
        MDICREATESTRUCT mcs{"TestDoc", title, 0, x, y, cx, cy, style, 0};
        return static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, pointer_to_lparam(&mcs)));
    }
    HWND active() const { return LOWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))); }

    // The texts of the window menu's items.
    std::vector<std::string> window_menu_texts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(window_menu); ++i) {
            char text[64] = "";
            GetMenuString(window_menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            out.push_back(GetMenuState(window_menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : text);
        }
        return out;
    }
};

// A window's rectangle in its parent's client coordinates.
inline RECT rect_in_parent(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetParent(hwnd), &corner);
    RECT out;
    SetRect(&out, corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top));
    return out;
}

inline std::vector<LoggedMessage> logged(UINT message)
{
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : child_log())
        if (m.message == message)
            out.push_back(m);
    return out;
}

} // namespace mdi_tests
