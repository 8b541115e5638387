// A parent window that records what its controls tell it, and input helpers
// for driving controls on the headless display.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/display_control.h"
#include "platform/user/message_log.h"
#include "windows.h"

namespace controls_tests {

struct Notification {
    UINT message; // WM_COMMAND, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM, WM_CTLCOLOR
    WORD id_or_code; // the id of WM_COMMAND, the SB_ code of a scroll
    HWND control;
    int code; // the notification code, the scroll position, the CTLCOLOR type
    bool operator==(const Notification&) const = default;
};

inline std::vector<Notification>& notifications()
{
    static std::vector<Notification> s_log;
    return s_log;
}

inline std::vector<DRAWITEMSTRUCT>& draw_items()
{
    static std::vector<DRAWITEMSTRUCT> s_items;
    return s_items;
}

// The brush the parent answers WM_CTLCOLOR with (0: the default colours).
inline HBRUSH& parent_brush()
{
    static HBRUSH s_brush = 0;
    return s_brush;
}

inline LRESULT CALLBACK ParentWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    DWORD l = static_cast<DWORD>(lparam);
    switch (message) {
    case WM_COMMAND:
        notifications().push_back({message, wparam, LOWORD(l), static_cast<int16_t>(HIWORD(l))});
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        notifications().push_back({message, wparam, HIWORD(l), static_cast<int16_t>(LOWORD(l))});
        return 0;
    case WM_CTLCOLOR:
        notifications().push_back({message, 0, LOWORD(l), HIWORD(l)});
        if (parent_brush())
            return parent_brush();
        break;
    case WM_DRAWITEM:
        draw_items().push_back(*static_cast<DRAWITEMSTRUCT*>(lparam_to_pointer(lparam)));
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The notifications of one kind of message, in order.
inline std::vector<Notification> logged(UINT message)
{
    std::vector<Notification> out;
    for (const Notification& n : notifications())
        if (n.message == message)
            out.push_back(n);
    return out;
}

// The WM_COMMAND codes sent by one control, in order.
inline std::vector<int> codes_from(HWND control)
{
    std::vector<int> out;
    for (const Notification& n : notifications())
        if (n.message == WM_COMMAND && n.control == control)
            out.push_back(n.code);
    return out;
}

inline int pump() { return user_tests::pump_messages(); }

// A visible top-level parent at (0, 0) with a gray client area.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = [] {
            WNDCLASS wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = ParentWndProc;
            wc.hbrBackground = COLOR_BTNFACE + 1;
            wc.lpszClassName = "ControlsParent";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_parent = CreateWindow("ControlsParent", "Controls", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
        ASSERT_NE(m_parent, 0);
        pump();
        notifications().clear();
        draw_items().clear();
        parent_brush() = 0;
    }
    void TearDown() override
    {
        DestroyWindow(m_parent);
        pump();
    }

    HWND make(LPCSTR class_name, LPCSTR text, DWORD style, int x, int y, int width, int height, WORD id)
    {
        HWND hwnd = CreateWindow(class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_parent, id, 0,
                                 nullptr);
        EXPECT_NE(hwnd, 0) << class_name;
        pump();
        return hwnd;
    }

    // Screen point of the control's client point.
    static POINT screen_point(HWND hwnd, int x, int y)
    {
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void press(HWND hwnd, int x, int y)
    {
        POINT p = screen_point(hwnd, x, y);
        platform::inject_mouse_move(p.x, p.y);
        platform::inject_mouse_button(platform::MouseButton::Left, true);
        pump();
    }
    static void move_to(HWND hwnd, int x, int y)
    {
        POINT p = screen_point(hwnd, x, y);
        platform::inject_mouse_move(p.x, p.y);
        pump();
    }
    static void release()
    {
        platform::inject_mouse_button(platform::MouseButton::Left, false);
        pump();
    }
    static void click(HWND hwnd, int x, int y)
    {
        press(hwnd, x, y);
        release();
    }
    static void key(BYTE vk)
    {
        platform::inject_key(vk, true);
        platform::inject_key(vk, false);
        pump();
    }
    static void type(const std::string& text)
    {
        for (char c : text)
            platform::inject_char(static_cast<BYTE>(c));
        pump();
    }

    // What the parent shows now; at() gives the colour (0x00RRGGBB) at a
    // client point of a control.
    struct Shot {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        COLORREF at(HWND hwnd, int x, int y) const
        {
            POINT p = screen_point(hwnd, x, y);
            if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
                return 0xFFFFFFFF;
            return pixels[static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)];
        }
        // Whether any pixel of the control's client rectangle (l, t, r, b) has the colour.
        bool any(HWND hwnd, int l, int t, int r, int b, COLORREF color) const
        {
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x)
                    if (at(hwnd, x, y) == color)
                        return true;
            return false;
        }
    };
    Shot shot()
    {
        pump();
        Shot s;
        platform::capture_window_pixels(m_parent, &s.pixels, &s.width, &s.height);
        return s;
    }
    COLORREF pixel(HWND hwnd, int x, int y) { return shot().at(hwnd, x, y); }

    // Saves the parent as PNG when $ZENDREL_SCREENSHOT_DIR names a directory.
    void save_screenshot(const char* name)
    {
        pump();
        if (const char* dir = std::getenv("ZENDREL_SCREENSHOT_DIR"))
            platform::capture_window_png(m_parent, (std::string(dir) + "/" + name + ".png").c_str());
    }

    HWND m_parent = 0;
};

inline constexpr COLORREF rgb_pixel(BYTE r, BYTE g, BYTE b) { return (static_cast<COLORREF>(r) << 16) | (g << 8) | b; }

} // namespace controls_tests
