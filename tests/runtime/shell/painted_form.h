// A form shown in a stand-in form window (a popup) that paints through the
// form painter, so that its client area is its whole window and the
// captured pixels are client pixels. Objects are built with a style head of
// chosen colours; colours are compared as 0x00RRGGBB.
#pragma once

#include "display/display_control.h"
#include "runtime/forms/stand_in_form.h"
#include "shell/form_painting.h"
#include "shell/form_view.h"
#include "shell/gdi_cache.h"
#include "win/gdi_bitmaps.h"
#include "win/metafile.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>
#include <string>
#include <vector>

inline constexpr COLORREF RED = RGB(255, 0, 0);
inline constexpr COLORREF GREEN = RGB(0, 255, 0);
inline constexpr COLORREF BLUE = RGB(0, 0, 255);
inline constexpr COLORREF BLACK = RGB(0, 0, 0);
inline constexpr COLORREF WHITE = RGB(255, 255, 255);
inline constexpr COLORREF GRAY = RGB(128, 128, 128);
inline constexpr COLORREF YELLOW = RGB(255, 255, 0);
// The form's background, which the test class erases with.
inline constexpr COLORREF BACKGROUND = RGB(192, 192, 192);

inline LRESULT CALLBACK painted_form_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_PAINT: paint_form_window(hwnd); return 0;
    case WM_SIZE: update_form_scroll_ranges(hwnd, static_cast<DWORD>(lparam)); return 0;
    case WM_VSCROLL: scroll_form_vertically(hwnd, static_cast<WORD>(wparam), LOWORD(lparam)); return 0;
    case WM_HSCROLL: scroll_form_horizontally(hwnd, static_cast<WORD>(wparam), LOWORD(lparam)); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// A solid style head: fill, border of width w and colour, no text effects.
inline ObjectStyle solid_style(COLORREF fill, int border_width = 0, COLORREF border = BLACK, WORD frame = 0)
{
    ObjectStyle style{};
    style.frame_style = frame;
    style.font.lfHeight = 240;
    style.font.lfWeight = FW_NORMAL;
    std::strcpy(style.font.lfFaceName, "Arial");
    style.text_bk_mode = TRANSPARENT;
    style.text_color = BLACK;
    style.border_pen.lopnStyle = PS_SOLID;
    style.border_pen.lopnWidth.x = static_cast<int16_t>(border_width);
    style.border_pen.lopnColor = border;
    style.pattern_bk_color = WHITE;
    style.fill_color = fill;
    style.fill_pattern = 42;
    return style;
}

// A bitmap of two halves, red on the left and blue on the right.
inline HBITMAP two_colour_bitmap(int width, int height)
{
    std::vector<BYTE> bits(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = &bits[(static_cast<size_t>(y) * width + x) * 4];
            bool left = x < width / 2;
            p[0] = left ? 0 : 255; // blue
            p[2] = left ? 255 : 0; // red
        }
    }
    return CreateBitmap(width, height, 1, 32, bits.data());
}

// A metafile picture block (anisotropic, 100 x 100 units) of a red square
// over the top-left quarter and a little more (0 to 51).
inline HGLOBAL red_quarter_metafile()
{
    HDC recorder = CreateMetaFile(nullptr);
    SetWindowExt(recorder, 100, 100);
    HBRUSH red = CreateSolidBrush(RED);
    SelectObject(recorder, red);
    SelectObject(recorder, GetStockObject(NULL_PEN));
    Rectangle(recorder, 0, 0, 51, 51);
    HMETAFILE metafile = CloseMetaFile(recorder);
    DeleteObject(red);
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, metafile};
    return metafile ? block_of(&picture, sizeof picture) : 0;
}

class PaintedForm : public StandInFormTest {
protected:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 300;

    void SetUp() override
    {
        StandInFormTest::SetUp();
        screen_dpi_x = screen_dpi_y = 96;
        static bool registered =
            register_stand_in_form_class("PaintingTestForm", painted_form_proc, CreateSolidBrush(BACKGROUND));
        ASSERT_TRUE(registered);
        LockedBlock<FormRecord> form(m_record);
        form->resolution_x = form->resolution_y = 96;
    }
    void TearDown() override
    {
        close_form();
        free_gdi_cache();
        StandInFormTest::TearDown();
    }

    // Adds an object with a rectangle, a style block and optional data.
    int add(ObjectKind kind, RECT rect, const void* style, size_t style_size, HGLOBAL data = 0, WORD sub_kind = 0,
            const char* name = nullptr)
    {
        int index = append_object(kind, name);
        FormObject object = object_at(m_record, index);
        object.rect = rect;
        object.sub_kind = sub_kind;
        object.style = style ? block_of(style, style_size) : 0;
        object.data = data;
        set_object(m_record, index, object);
        return index;
    }
    int add(ObjectKind kind, RECT rect, const ObjectStyle& style, HGLOBAL data = 0, WORD sub_kind = 0)
    {
        return add(kind, rect, &style, sizeof style, data, sub_kind);
    }
    void set_flags(int index, WORD flags)
    {
        FormObject object = object_at(m_record, index);
        object.flags = flags;
        set_object(m_record, index, object);
    }

    // Shows the form and paints it; the window style bits go into the record
    // and onto the window, so that scroll bars appear where the form has them.
    void show(DWORD form_window_style = 0, int width = WIDTH, int height = HEIGHT)
    {
        {
            LockedBlock<FormRecord> form(m_record);
            form->window_style = form_window_style;
        }
        m_form = create_stand_in_form("PaintingTestForm", m_record, WS_POPUP | form_window_style, width, height);
        ASSERT_NE(m_form, 0);
        RECT client;
        GetClientRect(m_form, &client);
        SendMessage(m_form, WM_SIZE, 0, MAKELONG(client.right, client.bottom));
        ShowWindow(m_form, SW_SHOWNORMAL);
        UpdateWindow(m_form);
        m_captured.clear();
    }
    void repaint()
    {
        InvalidateRect(m_form, nullptr, TRUE);
        UpdateWindow(m_form);
        m_captured.clear();
    }
    // The window's pixels, captured once after each show or repaint.
    const std::vector<uint32_t>& captured(int* width, int* height)
    {
        if (m_captured.empty()) {
            EXPECT_TRUE(platform::capture_window_pixels(m_form, &m_captured, &m_captured_width, &m_captured_height));
        }
        *width = m_captured_width;
        *height = m_captured_height;
        return m_captured;
    }

    // The captured window's pixel, 0x00RRGGBB turned back into a COLORREF.
    COLORREF pixel(int x, int y)
    {
        int width = 0, height = 0;
        const std::vector<uint32_t>& pixels = captured(&width, &height);
        if (x < 0 || y < 0 || x >= width || y >= height)
            return CLR_INVALID;
        uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The bounding box of the pixels of a colour inside an area; empty when none.
    RECT bounds_of(COLORREF color, const RECT& area)
    {
        int width = 0, height = 0;
        const std::vector<uint32_t>& pixels = captured(&width, &height);
        uint32_t wanted = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
        int left = 32767, top = 32767, right = -1, bottom = -1;
        for (int y = area.top; y < area.bottom && y < height; ++y) {
            for (int x = area.left; x < area.right && x < width; ++x) {
                if (pixels[static_cast<size_t>(y) * width + x] != wanted)
                    continue;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
        RECT r{};
        if (right >= 0)
            SetRect(&r, left, top, right, bottom);
        return r;
    }

    std::vector<uint32_t> m_captured;
    int m_captured_width = 0;
    int m_captured_height = 0;
};

inline RECT rect_of(int left, int top, int right, int bottom)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}
